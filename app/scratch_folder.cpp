/*
 * Creates the folder with mkdtemp, falling back to /tmp as its parent, and ignores errors on
 * removal.
 */
#include "app/scratch_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace app {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "kestrel-run-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern becomes the real path.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
