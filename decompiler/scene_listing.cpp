/*
 * Builds the tab-separated listing of one scene file from its bytes and a tally of its records.
 * The file name is escaped once and then begins each line that addLine appends. Record counts are
 * looked up in the tally by the name of their count, while the sizes of the name tables are read
 * from the file's header. The tally has to be filled before sceneListing is called, since a count
 * it does not hold is listed as 0.
 */
#include "decompiler/scene_listing.h"

#include "scene/document_tree.h"
#include "scene/records.h"
#include "scene/scene_bytes.h"

namespace {

// The length of the printable UTF-8 character at the start of `text`; 0
// when it does not begin with one.
std::size_t printableCharacterLength(std::string_view text)
{
    // The cast keeps bytes from 0x80 up positive where char is signed. The first byte is read
    // without a length check, so `text` must not be empty.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; leads above 0xF4
    // would pass 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop would read past
    // it.
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29 =
        // 0xE9.
        codePoint = (codePoint << 6) | (byte(k) & 0x3Fu);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and so is overlong.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = codePoint < least[length];
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool control = codePoint >= 0x80 && codePoint <= 0x9F;
    if (overlong || surrogate || control || codePoint > 0x10FFFF) return 0;
    return length;
}

void addLine(std::string& listing, std::string_view file, std::string_view what, std::string_view value)
{
    listing.append(file).append(1, '\t').append(what).append(1, '\t').append(value).append(1, '\n');
}

// The record kinds a listing counts, by the count that locates their
// arrays, in the order the document holds them. A kind is named as the
// document's element of one record is; the format arguments and the
// unknown entries, whose elements are those of their accessors, by the
// record.
struct CountedKind {
    std::string_view kind;
    std::string_view countName;
};
// The order of the rows is the order of the lines. Each count name must equal the key the count
// was tallied under, or its line shows 0.
constexpr CountedKind kBlockKinds[] = {
    {listRowOf<kHeaderDescription>(HeaderField::SceneEntriesOffset).items.name, "SceneEntryCount"},
    {listRowOf<kSceneEntryDescription>(EntryField::TexBlocksOffset).items.name, "TexBlockCount"},
    {listRowOf<kTexBlockDescription>(TexBlockField::TexturesOffset).items.name, "TextureCount"},
    {"FormatArgument", "FormatArgumentCount"},
    {listRowOf<kTexBlockDescription>(TexBlockField::AssignmentsOffset).items.name, "AssignmentCount"},
    {listRowOf<kSceneEntryDescription>(EntryField::ModelBlocksOffset).items.name, "ModelBlockCount"},
    {listRowOf<kModelBlockDescription>(ModelBlockField::LayerOptionsOffset).items.name, "LayerOptionCount"},
    {listRowOf<kModelBlockDescription>(ModelBlockField::VariablesOffset).items.name, "VariableCount"},
};
constexpr std::string_view kLightConfigKind = rowOf<kModelBlockDescription>(ModelBlockField::LightConfigOffset)->name;
constexpr CountedKind kCallKinds[] = {
    {listRowOf<kHeaderDescription>(HeaderField::SceneCallsOffset).items.name, "SceneCallCount"},
    {listRowOf<kHeaderDescription>(HeaderField::DebugEntriesOffset).items.name, "DebugEntryCount"},
};
// The FIFA06 name tables are named as the names they hold are.
constexpr std::string_view kLayerNameKind = shared_names::kLayerName;

std::uint64_t countOf(const SceneTally& tally, std::string_view countName)
{
    // A missing key means that no such array was visited; it gives 0, so the kind still gets its
    // line.
    const auto found = tally.recordsByCount.find(countName);
    return found != tally.recordsByCount.end() ? found->second : 0;
}

}  // namespace

std::string listingField(std::string_view text)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string field;
    field.reserve(text.size());
    while (!text.empty()) {
        const char c = text.front();
        if (c == '\t' || c == '\n' || c == '\\') {
            field += '\\';
            field += c == '\t' ? 't' : c == '\n' ? 'n' : '\\';
            // Every branch removes at least one byte, which is what ends the loop.
            text.remove_prefix(1);
        } else if (const std::size_t length = printableCharacterLength(text); length != 0) {
            field.append(text.substr(0, length));
            text.remove_prefix(length);
        } else {
            // Only the one byte is given up, and the next is tried as a new character: E9 41
            // becomes \xE9 followed by A.
            const auto byte = static_cast<unsigned char>(c);
            field += "\\x";
            field += kHexDigits[byte >> 4];
            field += kHexDigits[byte & 0xF];
            text.remove_prefix(1);
        }
    }
    return field;
}

std::string sceneListing(std::string_view fileName, std::span<const std::uint8_t> sceneFile, SceneVersion version,
                         const SceneTally& tally)
{
    // Escaped so that a tab or line feed in the name cannot add a field or a line.
    const std::string file = listingField(fileName);
    std::string listing;
    addLine(listing, file, "layout", versionName(version));
    addLine(listing, file, "bytes", std::to_string(sceneFile.size()));
    // The kinds to list and the reading of the header below depend on a known layout.
    if (version == SceneVersion::None) return listing;

    const auto addCount = [&](std::string_view kind, std::uint64_t count) {
        addLine(listing, file, kind, std::to_string(count));
    };
    for (const CountedKind& counted : kBlockKinds) addCount(counted.kind, countOf(tally, counted.countName));
    if (hasLightConfig(version)) addCount(kLightConfigKind, tally.lightConfigs);
    for (const CountedKind& counted : kCallKinds) addCount(counted.kind, countOf(tally, counted.countName));
    if (hasUnknownEntries(version)) addCount("UnknownEntry", countOf(tally, "UnknownEntryCount"));
    // The name table counts come from the header fields themselves, not from the tally.
    const RecordWords<HeaderField> header = readHeader(SceneBytes{sceneFile}, version);
    if (hasNameTables(version)) {
        addCount(kLayerNameKind, header[HeaderField::LayerNameCount]);
        addCount("VariableName", header[HeaderField::VariableNameCount]);
    } else {
        addCount("AccessorName", header[HeaderField::AccessorNameCount]);
    }
    // Entry names are escaped like the file name; the kinds above are fixed names and go in as
    // they are.
    for (std::string_view name : tally.entryNames) addLine(listing, file, "entry", listingField(name));
    return listing;
}
