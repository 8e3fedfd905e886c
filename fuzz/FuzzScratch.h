#pragma once

// Scratch folders of the fuzz targets (settings hives, temporary files, a
// disc). Each is removed with its contents when the target ends normally:
// libFuzzer leaves through exit() after -runs, -max_total_time or a merge.
// After a finding it leaves at once, and the folder stays to be looked at.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace lumivox::fuzz {

// A new folder named prefix + "-XXXXXX" in the system's temporary folder;
// aborts when it cannot be made.
inline std::string scratchFolder(const char *prefix)
{
    // Never destroyed: the removal at exit runs after the statics are gone.
    static auto *folders = new std::vector<std::string>;
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / prefix).string() + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    if (folders->empty())
        std::atexit([] {
            for (const std::string &folder : *folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    folders->push_back(pattern);
    return pattern;
}

} // namespace lumivox::fuzz
