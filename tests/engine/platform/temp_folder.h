#pragma once
// Tests' own folders (engine::ScratchFolder) and small file helpers.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/scratch_folder.h"

namespace platform_test {

using TempFolder = engine::ScratchFolder;

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// As root, permission bits do not stop writes; tests that rely on them must pick another way.
inline bool runningAsRoot() { return ::geteuid() == 0; }

// Number of entries in `folder` (a failed write must leave no temporary file behind).
inline int entryCount(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

}  // namespace platform_test
