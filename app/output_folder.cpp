/*
 * Judges a path by its text and its parent folder alone, creating and opening nothing.
 */
#include "app/output_folder.h"

#include <system_error>

namespace app {

std::string outputFolderProblem(const std::filesystem::path& file) {
    // An empty name means the path ends in a separator, as "saves/" does.
    if (file.filename().empty()) return file.string() + ": not a file name";
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty()) return {};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    // Tested before `error`, which a missing folder may also set, so that this case keeps its
    // plainer message.
    if (status.type() == std::filesystem::file_type::not_found) {
        return file.string() + ": the folder " + folder.string() + " does not exist";
    }
    if (error) return file.string() + ": the folder " + folder.string() + " cannot be reached: " + error.message();
    if (!std::filesystem::is_directory(status)) return file.string() + ": " + folder.string() + " is not a folder";
    return {};
}

}  // namespace app
