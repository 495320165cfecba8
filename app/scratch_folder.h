#pragma once
// ScratchFolder: a new, empty folder under the system's temporary folder, removed with everything
// in it when the ScratchFolder goes. Runs that must not touch the player's own data folder keep
// their save file, preferences and analytics in one.
#include <filesystem>

namespace app {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace app
