/*
 * Recognizes schema attributes by namespace, not by a customary prefix: a declaration is known by
 * its value, and a schema location by looking its prefix up among the root's own declarations, so
 * the order of the attributes does not matter.
 */
#include "compiler/schema_reference.h"

#include <string_view>

namespace {

constexpr std::string_view kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view kNamespaceDeclaration = "xmlns:";

bool declaresSchemaInstancePrefix(pugi::xml_attribute attribute)
{
    // The colon at the end of "xmlns:" leaves out a default declaration (plain "xmlns"), which
    // binds no prefix.
    return std::string_view(attribute.name()).starts_with(kNamespaceDeclaration) &&
           attribute.value() == kSchemaInstanceNamespace;
}

// Whether `root` binds `prefix` to the schema-instance namespace.
bool isSchemaInstancePrefix(pugi::xml_node root, std::string_view prefix)
{
    for (pugi::xml_attribute attribute = root.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        // The declaration test must come first: substr throws on a name shorter than "xmlns:".
        // From "xmlns:xsi" it leaves "xsi".
        if (declaresSchemaInstancePrefix(attribute) &&
            std::string_view(attribute.name()).substr(kNamespaceDeclaration.size()) == prefix) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isSchemaReference(pugi::xml_node root, pugi::xml_attribute attribute)
{
    if (declaresSchemaInstancePrefix(attribute)) return true;
    const std::string_view name = attribute.name();
    const std::size_t colon = name.find(':');
    // A name without a colon is in no namespace, so a plain "schemaLocation" is not a schema
    // reference.
    if (colon == std::string_view::npos) return false;
    const std::string_view local = name.substr(colon + 1);
    return (local == "noNamespaceSchemaLocation" || local == "schemaLocation") &&
           isSchemaInstancePrefix(root, name.substr(0, colon));
}
