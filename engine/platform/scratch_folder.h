#pragma once
// ScratchFolder: a new, empty folder of its own under the system's temporary folder, removed with
// everything in it when the ScratchFolder goes. Runs that must leave the player's data folder
// alone keep their files in one, and so do tests.
#include <filesystem>
#include <string>

namespace engine {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
    // Writes `text` to `relative` ("scenes/Hub.json"), making the folders on the way.
    void write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine
