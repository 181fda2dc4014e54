// bench_generate_document <layout> <size-in-MB> <output.xml> [seed]
//
// Writes a large scene document for the benchmark: the given layout
// (FIFA2003, FIFA2004, FIFA2005, CL0405 or FIFA06), about the given size in
// MB (10^6 bytes), the same document for the same seed. Prints one line
// that says what it wrote.

#include "scene_document_generator.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

int usage(const char* message)
{
    std::fprintf(stderr,
                 "bench_generate_document: %s\n"
                 "usage: bench_generate_document <FIFA2003|FIFA2004|FIFA2005|CL0405|FIFA06> <size-in-MB> "
                 "<output.xml> [seed]\n",
                 message);
    return 2;
}

bool parseNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) return usage("expected three or four arguments");
    GenerationSettings settings;
    settings.version = versionFromTypeText(argv[1]);
    if (settings.version == SceneVersion::None) return usage("unknown layout");
    double megabytes = 0;
    if (!parseNumber(argv[2], megabytes) || !(megabytes > 0) || megabytes > 1e6) return usage("bad size");
    settings.targetBytes = static_cast<std::uint64_t>(megabytes * 1e6);
    if (argc == 5) {
        const std::string_view seed = argv[4];
        const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), settings.seed);
        if (error != std::errc() || end != seed.data() + seed.size()) return usage("bad seed");
    }
    try {
        const GenerationSummary summary = writeSceneDocument(settings, argv[3]);
        std::printf("%s: %s, %llu bytes, %u scene entries, %u scene calls, %u debug entries, %u unknown entries, "
                    "%u distinct accessors\n",
                    argv[3], std::string(versionName(settings.version)).c_str(),
                    static_cast<unsigned long long>(summary.bytes), summary.entryCount, summary.sceneCallCount,
                    summary.debugEntryCount, summary.unknownEntryCount, summary.distinctAccessorCount);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_generate_document: %s\n", error.what());
        return 1;
    }
    return 0;
}
