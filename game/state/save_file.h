#pragma once
// The save file on disk, handled so that the player's progress is never lost:
// - a write goes to a temporary file beside the save, which is then renamed over it
//   (engine::writeFileAtomic): a crash, a failed rename or a full disk leaves the old file whole;
// - a file that exists but cannot be read is moved aside, to "<name>.unreadable" (or
//   ".unreadable.1", ".2", ... when that name is taken: an earlier kept file is never replaced),
//   before anything is written in its place, so it can still be recovered.
//   Anything but a regular file (a folder, a FIFO, a device) counts as unreadable; it is never
//   read from, so a FIFO cannot stall the game;
// - a save path that is a symbolic link is written through: the file it names is replaced and
//   the link stays, so a player's linked save keeps working.
// Only a missing file (or a link to where nothing is yet) means a new game with nothing to keep.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/files.h"
#include "game/state/save_data.h"

namespace game {

// Saves are kilobytes; anything far larger is refused unread.
inline constexpr std::uint64_t kMaxSaveFileBytes = std::uint64_t{64} << 20;

struct SaveFileRead {
    enum class Outcome {
        Read,        // `record` holds the file's record
        Missing,     // there is no file
        Unreadable,  // there is something at the path that cannot be read as a save
    };

    Outcome outcome = Outcome::Missing;
    SaveData record;
    std::string error;  // why it was not read, naming the path; empty when read
};

SaveFileRead readSaveFile(const std::filesystem::path& path);

// Encodes `save` (a message padded to its buffer's capacity) and writes it atomically, creating
// the folder first when it is missing. Never throws: a record over the format's caps is an error.
engine::FileStatus writeSaveFile(const std::filesystem::path& path, const SaveData& save);

struct KeptFile {
    std::filesystem::path path;  // where the file now is; empty on failure
    std::string error;           // empty on success

    bool ok() const { return error.empty(); }
};

// Moves the unreadable file at `path` to the first free name "<name>.unreadable",
// "<name>.unreadable.1", ... in the same folder.
KeptFile keepUnreadableSaveFile(const std::filesystem::path& path);

}  // namespace game
