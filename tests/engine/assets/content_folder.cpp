#include "tests/engine/assets/content_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace content_test {

ContentFolder::ContentFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kestrel-content-") + std::to_string(::getpid()) + "-" + test->test_suite_name() +
                       "-" + test->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() / name / "content";
    std::filesystem::remove_all(root_.parent_path());
    std::filesystem::create_directories(root_);
}

ContentFolder::~ContentFolder() {
    std::error_code error;
    std::filesystem::remove_all(root_.parent_path(), error);
}

void ContentFolder::write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace content_test
