#pragma once

#include "files.h"

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

// A fresh directory under the system's temporary folder, removed with
// everything in it when the test ends, also the folders a test locked.
class TempDir {
public:
    TempDir()
    {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("kelp-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        unlock(path_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    // Gives the owner every permission on `directory` and the folders in it
    // (not following links), so that an unprivileged owner can remove them.
    static void unlock(const std::filesystem::path& directory)
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
        std::error_code listing;
        for (fs::directory_iterator entry(directory, listing), end; !listing && entry != end; entry.increment(listing)) {
            if (entry->symlink_status(ignored).type() == fs::file_type::directory) unlock(entry->path());
        }
    }

    std::filesystem::path path_;
};
