#include "compiler/element_reading.h"

using pugi::xml_attribute;
using pugi::xml_node;

std::size_t offsetOf(const ModelReading& reading, const char* at)
{
    return reading.parsedText && at >= reading.parsedText ? static_cast<std::size_t>(at - reading.parsedText) : 0;
}

std::size_t offsetOf(const ModelReading& reading, xml_node element)
{
    const std::size_t name = offsetOf(reading, element.name());
    return name > 0 ? name - 1 : 0;  // at its "<"
}

std::size_t offsetOf(const ModelReading& reading, xml_attribute attribute)
{
    return offsetOf(reading, attribute.name());
}

std::string quoted(std::string_view text)
{
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

std::string tag(std::string_view name)
{
    std::string result = "<";
    result += name;
    result += '>';
    return result;
}

std::string plain(std::string_view name)
{
    return std::string(name);
}

std::vector<std::string_view> noCandidates()
{
    return {};
}

std::string placeIn(xml_node element)
{
    return element.type() == pugi::node_document ? "outside any element" : "in " + tag(element.name());
}

bool isText(xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

void warnText(const ModelReading& reading, xml_node element, std::string_view text)
{
    note(reading, [&] {
        return DocumentFinding{.offset = offsetOf(reading, text.data()),
                               .message = "text " + placeIn(element) + " is ignored",
                               .place = FindingPlace::AtFirstCharacter};
    });
}

void warnOwnText(const ModelReading& reading, xml_node element)
{
    const char* own = element.value();
    if (*own != '\0') warnText(reading, element, own);
}

std::string ignoredInLayout(const ModelReading& reading)
{
    return " is ignored in the " + std::string(versionName(reading.version)) + " layout";
}
