#pragma once

#include <filesystem>

// Sets the working directory of the test process for as long as it lives,
// then puts the one before back.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& path) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(saved_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path saved_;
};
