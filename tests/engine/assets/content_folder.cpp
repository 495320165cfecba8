/*
 * Makes a "content" folder inside a scratch folder and writes test files below it, in binary so
 * that line ends stay as given.
 */
#include "tests/engine/assets/content_folder.h"

#include <fstream>

namespace content_test {

ContentFolder::ContentFolder() : root_(folder_ / "content") { std::filesystem::create_directories(root_); }

void ContentFolder::write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace content_test
