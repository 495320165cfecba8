#pragma once
// The application's persistent data folder: the save file, the preference file and the
// analytics log live there.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct DataFolder {
    std::filesystem::path path;  // always set, even when the folder could not be created
    std::string error;           // why the folder could not be created; empty when it exists

    bool ok() const { return error.empty(); }
};

// Where the data folder is, in this order:
//   1. `overrideDir` (the command line's --data-dir), made absolute; an empty value counts as absent;
//   2. $XDG_DATA_HOME/kestrel, when XDG_DATA_HOME is set to an absolute path (a relative one is
//      ignored, as the XDG rules say);
//   3. $HOME/.local/share/kestrel, HOME falling back to the user database entry;
//   4. "kestrel-data" in the working folder when no home folder is known at all.
// Touches nothing on disk.
std::filesystem::path dataFolderPath(const std::optional<std::string>& overrideDir);

// Finds the data folder as above and creates it (with its parents) when missing. A folder that
// cannot be created is not fatal: the game runs, and writers report and retry their own failures
// (they create the folder again before each write). In an existing folder, the temporaries of
// writes that were killed half-way are removed (removeStaleTemporaries).
DataFolder resolveDataFolder(std::optional<std::string> overrideDir);

}  // namespace engine
