/*
 * Settles on one folder for the game's persistent files and makes sure it exists. The choice reads
 * only the environment, the user database and the working folder; resolveDataFolder then creates
 * the result and clears what interrupted writes left there. When creation fails, the error travels
 * back beside a path that is still filled in.
 */
#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace engine {
namespace {

constexpr const char* kFolderName = "kestrel";

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset, so the next candidate in the order is
    // tried.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> homeFolder() {
    if (auto home = environmentPath("HOME")) return home;
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r stores the strings that entry points to inside buffer, so pw_dir must be copied
    // into a path before buffer is destroyed. An entry that does not fit makes the call fail, and
    // the home folder is then unknown.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

std::filesystem::path absoluteOrSame(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

}  // namespace

std::filesystem::path dataFolderPath(const std::optional<std::string>& overrideDir) {
    // Normalising works on the text alone: "saves/../data" given in /games becomes /games/data,
    // whether or not saves exists.
    if (overrideDir && !overrideDir->empty()) return absoluteOrSame(*overrideDir).lexically_normal();
    if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / kFolderName;
    if (auto home = homeFolder()) return *home / ".local" / "share" / kFolderName;
    return absoluteOrSame("kestrel-data");
}

DataFolder resolveDataFolder(std::optional<std::string> overrideDir) {
    DataFolder folder{dataFolderPath(overrideDir), {}};
    FileStatus created = createFolders(folder.path);
    if (!created.ok()) {
        folder.error = created.error;
        log::warning("Couldn't create data folder: " + created.error);
        return folder;
    }
    // Writes killed half-way leave their temporaries; no one else cleans them up.
    if (int removed = removeStaleTemporaries(folder.path); removed > 0) {
        log::info("Removed " + std::to_string(removed) + " unfinished temporary file" + (removed == 1 ? "" : "s") +
                  " from the data folder " + folder.path.string());
    }
    return folder;
}

}  // namespace engine
