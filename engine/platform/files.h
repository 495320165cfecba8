#pragma once
// File access in the data folder. Nothing here throws: every operation reports failure as an
// error text that names the path and the system's reason ("…/kestrel.save: Permission denied").
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Outcome of an operation that returns nothing: ok, or an error text.
struct FileStatus {
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
    static FileStatus success() { return {}; }
    static FileStatus failure(std::string text) { return {std::move(text)}; }
};

// Outcome of reading a whole file: its bytes, or an error text.
struct ReadFileResult {
    Bytes bytes;
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// Files larger than this are refused rather than read into memory (outside input is bounded).
inline constexpr std::uint64_t kMaximumReadSize = 256ull * 1024 * 1024;

// Reads the whole regular file at `path`. A directory, a FIFO, a device or a socket is an error
// found without blocking (nothing is read from it), and so is a file over `maximumSize`.
ReadFileResult readFile(const std::filesystem::path& path, std::uint64_t maximumSize = kMaximumReadSize);

// Replaces the file at `path` with `bytes` so that a reader sees the old contents or the new ones,
// never a mix: the bytes go to a temporary file in the same folder, are flushed to the disk, and
// the temporary is renamed over the target. On any failure the old file is left as it was and the
// temporary is removed. An existing target keeps its permission bits. When `path` is a symbolic
// link the write goes through it: the file the link names is replaced (its temporary beside it)
// and the link stays.
FileStatus writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
FileStatus writeFileAtomic(const std::filesystem::path& path, std::string_view text);

// Removes the temporaries writeFileAtomic leaves in `folder` when its process is killed mid-write
// (".NAME.tmp.PID.N", regular files only): those whose process is gone, and those older than
// `staleAge` (a write takes milliseconds; a process id may have been reused). Returns how many.
inline constexpr std::chrono::seconds kStaleTemporaryAge{600};
int removeStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds staleAge = kStaleTemporaryAge);

// Removes a file. A file that does not exist counts as deleted; a directory is refused.
FileStatus deleteFile(const std::filesystem::path& path);

// Whether `path` names an existing regular file (directories and broken links do not count).
bool fileExists(const std::filesystem::path& path);

// Renames `from` to `to`, replacing an existing file at `to` (both must be on the same disk).
FileStatus renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the folder and any missing parents; an existing folder is fine.
FileStatus createFolders(const std::filesystem::path& path);

}  // namespace engine
