#pragma once

#include <pugixml.hpp>

// Whether `attribute` of the root element is one of those by which an
// editor finds a document's schema: the declaration of the schema-instance
// namespace ("xmlns:xsi"), and "xsi:noNamespaceSchemaLocation" or
// "xsi:schemaLocation" under the prefix that declaration binds. They say
// nothing about the scene, so the reader takes them without a warning.
bool isSchemaReference(pugi::xml_node root, pugi::xml_attribute attribute);
