#include "game/state/save_file.h"

#include <exception>
#include <system_error>
#include <vector>

#include "game/state/save_data_codec.h"

namespace game {
namespace {

// More kept files than this means something is writing bad files in a loop: stop there.
constexpr int kMaxKeptFiles = 1000;

bool nothingAt(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    return status.type() == std::filesystem::file_type::not_found;
}

// Nothing is there once links are followed: a missing file, or a link to where nothing is yet
// (the first write goes through the link and makes the file it names).
bool nothingBehind(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

SaveFileRead readSaveFile(const std::filesystem::path& path) {
    SaveFileRead result;
    engine::ReadFileResult file = engine::readFile(path, kMaxSaveFileBytes);
    if (!file.ok()) {
        result.outcome = nothingBehind(path) ? SaveFileRead::Outcome::Missing : SaveFileRead::Outcome::Unreadable;
        result.error = file.error;
        return result;
    }
    DecodeResult<SaveData> decoded = decodeSaveData(file.bytes);
    if (!decoded.ok()) {
        result.outcome = SaveFileRead::Outcome::Unreadable;
        result.error = path.string() + ": " + decoded.error().message;
        return result;
    }
    result.outcome = SaveFileRead::Outcome::Read;
    result.record = std::move(decoded).value();
    return result;
}

engine::FileStatus writeSaveFile(const std::filesystem::path& path, const SaveData& save) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = encodeSaveData(save);
    } catch (const std::exception& error) {
        return engine::FileStatus::failure(path.string() + ": " + error.what());
    }
    // The data folder may have gone (or never been made): writers make it again each time.
    if (path.has_parent_path()) {
        if (engine::FileStatus made = engine::createFolders(path.parent_path()); !made.ok()) return made;
    }
    return engine::writeFileAtomic(path, bytes);
}

KeptFile keepUnreadableSaveFile(const std::filesystem::path& path) {
    const std::string base = path.filename().string() + ".unreadable";
    for (int number = 0; number < kMaxKeptFiles; ++number) {
        const std::filesystem::path kept =
            path.parent_path() / (number == 0 ? base : base + "." + std::to_string(number));
        if (!nothingAt(kept)) continue;
        const engine::FileStatus moved = engine::renameFile(path, kept);
        if (!moved.ok()) return {{}, moved.error};
        return {kept, {}};
    }
    return {{}, path.string() + ": " + std::to_string(kMaxKeptFiles) + " unreadable save files are kept already"};
}

}  // namespace game
