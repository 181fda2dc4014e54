/*
 * Streams a generated scene document to disk until it reaches the requested size. Scene entries go
 * through one text buffer that is flushed as it fills, while the scene calls, debug entries and
 * unknown entries drawn beside them wait in memory, since their sections follow the entries in the
 * file. One random state in the shared DocumentContext feeds every draw except the words of entry
 * names, so adding, removing or reordering draws changes the document a seed gives.
 */
#include "scene_document_generator.h"

#include "document_context.h"
#include "scene_entry_text.h"
#include "scene_words.h"
#include "text_append.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint32_t kRenderSlotCount = 24;
constexpr std::size_t kFlushThreshold = std::size_t{8} << 20;
constexpr std::string_view kDocumentEnd = "</SceneFile>\n";

// Accessors in a scene grow with it, from a few thousand up.
std::uint32_t distinctAccessorsFor(std::uint64_t targetBytes)
{
    // Assumes about 1 KiB per entry and one accessor per 16 entries: 100 MB gives 97656 entries
    // and 6103 accessors. The lower limit holds up to about 33 MB, the upper one from about 983
    // MB.
    const std::uint64_t expectedEntries = targetBytes / 1024;
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(expectedEntries / 16, 2000, 60000));
}

struct DocumentFile {
    std::filesystem::path path;
    // Closes the file when an exception unwinds; the normal path releases it and closes it by
    // hand.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream{nullptr, &std::fclose};
    std::uint64_t bytesWritten = 0;
};

// Reads errno, so call it directly after the stdio call that failed.
[[noreturn]] void failWriting(const DocumentFile& file)
{
    throw std::runtime_error(file.path.string() + ": cannot write: " + std::strerror(errno));
}

// Empties text after writing it, so callers can go on filling the same buffer.
void writeOut(DocumentFile& file, std::string& text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.stream.get()) != text.size()) failWriting(file);
    file.bytesWritten += text.size();
    text.clear();
}

// The top-level sections after the scene entries, collected while the
// entries are written.
struct TrailingSections {
    // These three strings grow for the whole run and are written only after the last entry, so
    // memory use rises with the target size.
    std::string sceneCalls;
    std::string debugEntries;
    std::string unknownEntries;
    GenerationSummary counts;

    std::uint64_t size() const { return sceneCalls.size() + debugEntries.size() + unknownEntries.size(); }
};

// A target is drawn from 0 to lastEntryIndex inclusive, so it names an entry already generated.
// appendEntryName rebuilds that name from the index, and no list of names is kept.
void appendSceneCall(TrailingSections& sections, DocumentContext& context, std::uint32_t lastEntryIndex)
{
    std::string& text = sections.sceneCalls;
    if (randomChance(context.random, 60)) {
        text.append("        <SceneCall TargetEntry=\"");
        appendEntryName(text, randomBelow(context.random, lastEntryIndex + 1));
        text.append("\"></SceneCall>\n");
    } else {
        text.append("        <SceneCall>\n");
        appendRequiredAccessorLine(text, context, 3, "CallbackAccessor", AccessorRole::Callback);
        text.append("        </SceneCall>\n");
    }
    ++sections.counts.sceneCallCount;
}

void appendDebugEntry(TrailingSections& sections, DocumentContext& context)
{
    std::string& text = sections.debugEntries;
    text.append("        <DebugEntry VarName=\"");
    appendVariableName(text, context.random);
    text.append("\" LayerName=\"");
    appendLayerName(text, context.random);
    text.append("\" VarType=\"");
    appendDebugVarType(text, context.random);
    text.append("\">\n");
    appendRequiredAccessorLine(text, context, 3, "ValueAccessor", AccessorRole::DebugValue);
    text.append("        </DebugEntry>\n");
    ++sections.counts.debugEntryCount;
}

void appendUnknownEntry(TrailingSections& sections, DocumentContext& context)
{
    appendRequiredAccessorLine(sections.unknownEntries, context, 2, "UnknownAccessor", AccessorRole::Unknown);
    ++sections.counts.unknownEntryCount;
}

// What belongs to the document beside entry number entryIndex: now and
// then a scene call, a debug entry and, in CL0405, an unknown entry.
void appendCompanions(TrailingSections& sections, DocumentContext& context, std::uint32_t entryIndex)
{
    if (randomChance(context.random, 30)) appendSceneCall(sections, context, entryIndex);
    if (randomChance(context.random, 15)) appendDebugEntry(sections, context);
    // The layout is tested first, so a layout without unknown entries uses up no random number
    // here.
    if (hasUnknownEntries(context.version) && randomChance(context.random, 12)) appendUnknownEntry(sections, context);
}

// Writes nothing for an empty section, and leaves items empty otherwise.
void writeSection(DocumentFile& file, std::string_view element, std::string& items)
{
    if (items.empty()) return;
    std::string text = "    <";
    text.append(element).append(">\n");
    writeOut(file, text);
    writeOut(file, items);
    text.append("    </").append(element).append(">\n");
    writeOut(file, text);
}

}  // namespace

GenerationSummary writeSceneDocument(const GenerationSettings& settings, const std::filesystem::path& outputPath)
{
    DocumentFile file;
    file.path = outputPath;
    file.stream.reset(std::fopen(outputPath.c_str(), "wb"));
    if (!file.stream) throw std::runtime_error(outputPath.string() + ": cannot create: " + std::strerror(errno));

    DocumentContext context;
    context.version = settings.version;
    context.renderSlotCount = kRenderSlotCount;
    context.accessors =
        makeAccessorNames(settings.version == SceneVersion::FIFA06, distinctAccessorsFor(settings.targetBytes));
    context.random.state = settings.seed;

    std::string text;
    // The extra 64 KiB leaves room for the entry that crosses the flush threshold, so the buffer
    // rarely has to grow.
    text.reserve(kFlushThreshold + (std::size_t{64} << 10));
    text.append("<SceneFile>\n    <Layout Type=\"");
    text.append(versionName(settings.version));
    text.append("\" NumRenderSlots=\"");
    appendDecimal(text, kRenderSlotCount);
    text.append("\" Version=\"1.2\"></Layout>\n    <SceneEntries>\n");

    TrailingSections sections;
    std::uint32_t entryCount = 0;
    // Counts flushed, buffered and waiting text alike. Closing tags and section tags are not
    // included, so the file ends slightly above the target.
    const auto sizeSoFar = [&] { return file.bytesWritten + text.size() + sections.size(); };
    do {
        appendSceneEntry(text, context, entryCount);
        appendCompanions(sections, context, entryCount);
        ++entryCount;
        if (text.size() >= kFlushThreshold) writeOut(file, text);
    } while (sizeSoFar() < settings.targetBytes);
    text.append("    </SceneEntries>\n");
    writeOut(file, text);

    writeSection(file, "SceneCalls", sections.sceneCalls);
    writeSection(file, "DebugEntries", sections.debugEntries);
    writeSection(file, "UnknownEntriesCL0405", sections.unknownEntries);
    text.append(kDocumentEnd);
    writeOut(file, text);
    // Buffered data may reach the disk only at close, so a full disk can show up here. release()
    // keeps the deleter from closing the stream a second time.
    if (std::fclose(file.stream.release()) != 0) failWriting(file);

    GenerationSummary summary = sections.counts;
    summary.bytes = file.bytesWritten;
    summary.entryCount = entryCount;
    summary.distinctAccessorCount = usedAccessorCount(context.accessors);
    return summary;
}
