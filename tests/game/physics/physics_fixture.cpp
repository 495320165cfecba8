/*
 * Gives a test a private folder under the system's temporary directory: the constructor clears and
 * creates it, write() fills it, and the destructor deletes it.
 */
#include "tests/game/physics/physics_fixture.h"

#include <unistd.h>

#include <fstream>

namespace physics_tests {

TemporaryFolder::TemporaryFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "kestrel-physics-" + std::to_string(::getpid()) + "-" +
                       (test ? std::string(test->test_suite_name()) + "-" + test->name() : std::string("none"));
    // Names of parameterised tests hold slashes, which would otherwise split this into nested
    // folders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // With an error_code, remove_all reports a failure instead of throwing out of a destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

void TemporaryFolder::write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace physics_tests
