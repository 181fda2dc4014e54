/*
 * Builds each input in memory as a byte vector or an XML string and touches no disk. The binary
 * builders share one path: headerOnly lays down a valid header with its counts at zero, setHeader
 * then patches a count and the offset after it in place, and any records, filler or text are
 * appended behind it. That order matters, because the offsets are worked out on the assumption
 * that the appended bytes start at headerSize(version). The document builders join fixed tags
 * around a repeated or nested part.
 */
#include "hostile_inputs.h"

#include "scene/layout_signature.h"
#include "scene/records.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// Appends the word low byte first: 0x11223344 becomes 44 33 22 11.
void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

// Overwrites four bytes that must already exist: the index is not checked and the vector does not
// grow.
void setWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// The magic, the signature and header words of zero but for the end marker.
std::vector<std::uint8_t> headerOnly(SceneVersion version)
{
    std::vector<std::uint8_t> bytes;
    putWord(bytes, kSceneMagic);
    for (std::uint32_t word : layoutSignature(version)) putWord(bytes, word);
    for (HeaderField field : headerLayout(version)) putWord(bytes, field == HeaderField::HeaderEndMarker ? kHeaderEndMarker : 0);
    return bytes;
}

// Sets header word `field` and, given `nextWord`, the word after it.
void setHeader(std::vector<std::uint8_t>& bytes, SceneVersion version, HeaderField field, std::uint32_t word,
               std::optional<std::uint32_t> nextWord = {})
{
    const std::span<const HeaderField> layout = headerLayout(version);
    // The header fields are the tail of the header, so their start is the full size less their own
    // size; the magic and signature before them stay untouched.
    std::size_t offset = headerSize(version) - recordSize(layout);
    for (HeaderField f : layout) {
        if (f == field) {
            setWord(bytes, offset, word);
            // Needs a field that is not the last of the layout, or this would write past the
            // header.
            if (nextWord) setWord(bytes, offset + 4, *nextWord);
        }
        offset += 4;
    }
}

}  // namespace

std::vector<std::uint8_t> hugeCountFile(SceneVersion version, HeaderField countField, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes = headerOnly(version);
    // The offset equals the file's length, so none of the claimed records is present.
    setHeader(bytes, version, countField, count, headerSize(version));  // each count is followed by its offset
    return bytes;
}

std::vector<std::uint8_t> selfReferringFile(SceneVersion version, std::uint32_t size)
{
    std::vector<std::uint8_t> bytes = headerOnly(version);
    // Small enough that v records of any kind (at most 108 bytes) fit in the
    // file, and past the header.
    const std::uint32_t v = std::max<std::uint32_t>(size / 128 & ~3u, headerSize(version));
    // With size 1 << 20, v is 8192 unless the header is larger: 8192 records of 108 bytes starting
    // at byte 8192 end at 892,928, inside the 1,048,576 bytes. If the header size wins, the file
    // grows to 128 * v bytes so that the records still fit.
    setHeader(bytes, version, HeaderField::SceneEntryCount, v, v);
    while (bytes.size() + 4 <= std::max<std::size_t>(size, 128 * std::size_t{v})) putWord(bytes, v);
    return bytes;
}

std::vector<std::uint8_t> sharedLongStringFile(SceneVersion version, std::uint32_t records, std::uint32_t length,
                                               char fill)
{
    std::vector<std::uint8_t> bytes = headerOnly(version);
    const std::span<const EntryField> layout = entryLayout(version);
    // The text follows the last record directly. The sum is kept in 32 bits, so records times the
    // record size must stay below that.
    const std::uint32_t stringOffset = headerSize(version) + records * recordSize(layout);
    setHeader(bytes, version, HeaderField::SceneEntryCount, records, headerSize(version));
    for (std::uint32_t r = 0; r < records; ++r) {
        for (EntryField field : layout) {
            // Only the name is set, so the cost lies in the names alone: 200 records with a length
            // of 1000 stand for 200,000 characters, stored once.
            putWord(bytes, field == EntryField::NameOffset        ? stringOffset
                           : field == EntryField::EntryEndMarker ? kEntryEndMarker
                                                                  : 0);
        }
    }
    bytes.insert(bytes.end(), length, static_cast<std::uint8_t>(fill));
    bytes.push_back(0);
    return bytes;
}

std::string deeplyNestedDocument(std::size_t depth)
{
    std::string text = "<SceneFile><Layout Type=\"FIFA2004\"/><SceneEntries><SceneEntry Name=\"deep\">";
    // A level takes 7 characters, 3 to open and 4 to close, so 8 per level and 64 for the closing
    // tags avoid a reallocation.
    text.reserve(text.size() + 8 * depth + 64);
    for (std::size_t i = 0; i < depth; ++i) text += "<a>";
    for (std::size_t i = 0; i < depth; ++i) text += "</a>";
    return text + "</SceneEntry></SceneEntries></SceneFile>";
}

std::string manyTinyElementsDocument(std::size_t count)
{
    std::string text = "<SceneFile><Layout Type=\"FIFA2004\"/><SceneCalls>";
    text.reserve(text.size() + 12 * count + 32);
    for (std::size_t i = 0; i < count; ++i) text += "<SceneCall/>";
    return text + "</SceneCalls></SceneFile>";
}

std::string entityExpansionDocument()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE SceneFile [\n  <!ENTITY lol0 \"lollollollollollollollollollol\">\n";
    // Each level names the one before it ten times, so lol1 holds 10 copies of lol0, lol2 holds
    // 100 and lol9 a billion, from a document of a few kilobytes.
    for (int level = 1; level <= 9; ++level) {
        const std::string previous = "&lol" + std::to_string(level - 1) + ";";
        text += "  <!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) text += previous;
        text += "\">\n";
    }
    return text + "]>\n<SceneFile><Layout Type=\"FIFA2004\"/><SceneEntries><SceneEntry Name=\"&lol9;\">"
                  "<InitAccessor>&lol9;</InitAccessor></SceneEntry></SceneEntries></SceneFile>\n";
}

std::string externalEntityDocument(const std::string& path)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE SceneFile [ <!ENTITY secret SYSTEM \"file://" + path +
           "\"> ]>\n<SceneFile><Layout Type=\"FIFA2004\"/><SceneEntries><SceneEntry>"
           "<InitAccessor>&secret;</InitAccessor></SceneEntry></SceneEntries></SceneFile>\n";
}
