// The application manifest in each Windows program, read from the .exe as
// Windows reads it when the program starts.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The programs, from the folder of this test program.
fs::path builtProgram(const char* fromTests)
{
    wchar_t self[MAX_PATH];
    // A null module means the running test program itself; the returned length leaves out the
    // terminating zero.
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The path is taken from the test program's own folder, so the result does not depend on the
    // current directory. make_preferred turns forward slashes into backslashes.
    return (fs::path(std::wstring(self, length)).parent_path() / fromTests).make_preferred();
}

// The manifest resource of `program` (type 24, id 1); empty when it has
// none.
std::string manifestOf(const fs::path& program)
{
    // Mapped for its resources alone: none of the program's code runs and its imports are not
    // loaded.
    const HMODULE module =
        ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return {};
    std::string manifest;
    if (const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = ::LoadResource(module, found);
        const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
        // The resource bytes belong to the mapped module, so they are copied before FreeLibrary
        // unmaps it. The length comes from SizeofResource because resource data need not end in a
        // zero.
        if (bytes) manifest.assign(static_cast<const char*>(bytes), ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return manifest;
}

}  // namespace

TEST(ApplicationManifest, EachProgramTakesLongPathsAndNamesTheWindowsItIsFor)
{
    const struct {
        const char* name;
        fs::path path;
    } programs[] = {
        {"Kelpdump", builtProgram(KELPDUMP_FROM_TESTS)},
        {"Kelppack", builtProgram(KELPPACK_FROM_TESTS)},
    };
    // Matched as exact text, so equivalent XML with other spacing, prefixes or attribute order
    // fails the test.
    const char* const declarations[] = {
        "<ws2:longPathAware>true</ws2:longPathAware>",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
        "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.path.string());
        const std::string manifest = manifestOf(program.path);
        // A fatal check: without a manifest the searches below would only repeat the failure, and
        // the test ends here, leaving later programs unchecked.
        ASSERT_FALSE(manifest.empty()) << "no manifest resource: " << ::GetLastError();
        // Searching backwards from position 0 can match only at the very start, so nothing may
        // come before the XML declaration.
        EXPECT_EQ(manifest.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << manifest;
        EXPECT_NE(manifest.find(std::string("name=\"Kelp.") + program.name + "\""), std::string::npos) << manifest;
        for (const char* declaration : declarations) {
            // Not fatal, so one run reports each missing declaration.
            EXPECT_NE(manifest.find(declaration), std::string::npos) << declaration << " is missing from\n" << manifest;
        }
    }
}
#endif
