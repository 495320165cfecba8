/*
 * Chooses the content folder by trying the candidate places in turn. The one-argument form gathers
 * the build's source path and the running program's path, and the other form decides between them.
 */
#include "app/content_folder.h"

#include <system_error>

namespace app {
namespace {

// Without the empty test an unset path would become plain "scenes" and match one in the current
// folder. The error_code makes a failed lookup false instead of an exception.
bool holdsContent(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder / "scenes", error);
}

// Where /proc/self/exe can't be read the path is empty, and the search skips the installed folder.
std::filesystem::path runningExecutable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace

std::string findContentFolder(const std::string& given, const std::filesystem::path& sourceContent,
                              const std::filesystem::path& executable) {
    // Returned without looking for scenes/, so a mistyped folder is not quietly replaced by
    // another.
    if (!given.empty()) return given;
    if (holdsContent(sourceContent)) return sourceContent.string();
    if (!executable.empty()) {
        const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "kestrel" / "content";
        if (holdsContent(installed)) return installed.string();
    }
    return "content";
}

std::string findContentFolder(const std::string& given) {
#ifdef KESTREL_SOURCE_CONTENT_DIR
    const std::filesystem::path sourceContent = KESTREL_SOURCE_CONTENT_DIR;
#else
    const std::filesystem::path sourceContent;
#endif
    return findContentFolder(given, sourceContent, runningExecutable());
}

}  // namespace app
