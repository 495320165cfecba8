#pragma once
// A content folder of the test's own, in the system's temporary folder, removed afterwards.
#include <filesystem>
#include <string>

#include "engine/platform/scratch_folder.h"

namespace content_test {

class ContentFolder {
public:
    ContentFolder();

    const std::filesystem::path& root() const { return root_; }
    // Writes `text` to `relative` ("scenes/Hub.json"), making folders as needed.
    void write(const std::string& relative, const std::string& text) const;
    // The file as error messages name it.
    std::string file(const std::string& relative) const { return (root_ / relative).generic_string(); }

private:
    engine::ScratchFolder folder_;
    std::filesystem::path root_;
};

}  // namespace content_test
