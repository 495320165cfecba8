/*
 * Creates a folder with a unique name on construction, fills it through write() and deletes the
 * whole tree on destruction. path_ stays empty when creation failed, and the destructor then has
 * nothing to do.
 */
#include "engine/platform/scratch_folder.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace engine {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "kestrel-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after it
    // succeeds.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // A folder made read-only inside (a test of failing writes) must still go.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace engine
