#include "engine/platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string describe(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

std::string describe(const std::filesystem::path& path, std::string_view reason) {
    return path.string() + ": " + std::string(reason);
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the error close() returns (a delayed write error shows up here).
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes everything, riding over short writes and interruptions; returns 0 or an errno value.
int writeAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

constexpr std::string_view kTemporaryMark = ".tmp.";

// A name no other writer in this or another process picks at the same time. The writer's process
// id is in it, so that start-up can tell a temporary of a killed writer from one still being
// written (removeStaleTemporaries).
std::filesystem::path temporaryPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) +
                       "." + std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

const char* fileTypeName(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

struct LinkTarget {
    std::filesystem::path file;
    int error = 0;  // errno value; 0 when `file` is set
};

// The file a write through `path` lands in: `path` itself, or, when it is a symbolic link, the
// end of its chain of links (which need not exist yet). Replacing the link with a file would
// leave the player's linked file behind with old data.
LinkTarget followLinks(const std::filesystem::path& path) {
    constexpr int kMostLinks = 40;  // as the system's own limit on links in one lookup
    std::filesystem::path current = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current, 0};
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) return {{}, error.value()};
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return {{}, ELOOP};
}

// Makes a completed rename survive a power cut; failure here does not undo the write.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReadFileResult readFile(const std::filesystem::path& path, std::uint64_t maximumSize) {
    ReadFileResult result;
    // Non-blocking, so that a FIFO or a device at the path cannot stall the open; its type is
    // checked before anything is read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        result.error = describe(path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.error = describe(path, errno);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.error = describe(path, EISDIR);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = describe(path, "not a regular file (" + std::string(fileTypeName(info.st_mode)) + ")");
        return result;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maximumSize) {
        result.error = describe(path, "file is larger than " + std::to_string(maximumSize) + " bytes");
        return result;
    }
    // Reads of a regular file never block; clear the flag anyway so no read can end early.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    result.bytes.reserve(static_cast<size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.error = describe(path, errno);
            return result;
        }
        if (count == 0) break;
        // The size may change while reading (or the file lives in /proc): keep the bound anyway.
        if (result.bytes.size() + static_cast<size_t>(count) > maximumSize) {
            result.bytes.clear();
            result.error = describe(path, "file is larger than " + std::to_string(maximumSize) + " bytes");
            return result;
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + count);
    }
    return result;
}

FileStatus writeFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (path.filename().empty()) return FileStatus::failure(describe(path, "not a file name"));
    const LinkTarget target = followLinks(path);
    if (target.error != 0) return FileStatus::failure(describe(path, target.error));
    const std::filesystem::path& file = target.file;
    const std::filesystem::path temporary = temporaryPathFor(file);

    // An existing file keeps its permissions; a new one gets the usual 0644 (less the umask).
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;

    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!fd.valid()) return FileStatus::failure(describe(path, errno));

    auto fail = [&](int error) {
        if (fd.valid()) fd.close();
        ::unlink(temporary.c_str());
        return FileStatus::failure(describe(path, error));
    };

    if (int error = writeAll(fd.get(), bytes.data(), bytes.size())) return fail(error);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (int error = fd.close()) return fail(error);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(errno);
    syncFolder(file.parent_path());
    return FileStatus::success();
}

FileStatus writeFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeFileAtomic(path, std::span<const std::uint8_t>(
                                     reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when `name` is ".NAME.tmp.PID.COUNT", the pattern of temporaryPathFor.
std::optional<pid_t> temporaryWriter(std::string_view name) {
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return std::nullopt;
    const std::string_view numbers = name.substr(mark + kTemporaryMark.size());
    const std::size_t dot = numbers.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view pid = numbers.substr(0, dot);
    if (!allDigits(pid) || !allDigits(numbers.substr(dot + 1)) || pid.size() > 9) return std::nullopt;
    const long value = std::stol(std::string(pid));
    if (value <= 0) return std::nullopt;
    return static_cast<pid_t>(value);
}

bool processRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int removeStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds staleAge) {
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    std::error_code walking;  // the error_code forms: nothing here throws
    for (std::filesystem::directory_iterator it(folder, walking), end; !walking && it != end; it.increment(walking)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::optional<pid_t> writer = temporaryWriter(entry.path().filename().string());
        if (!writer) continue;
        // Only files: a link or a folder of that name is not ours.
        std::error_code error;
        if (entry.is_symlink(error) || !entry.is_regular_file(error)) continue;
        const auto written = entry.last_write_time(error);
        if (error) continue;
        const bool old = now - written > staleAge;
        if (processRunning(*writer) && !old) continue;  // maybe being written right now
        if (std::filesystem::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

FileStatus deleteFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return FileStatus::success();
    // unlink() on a directory answers EISDIR on Linux, EPERM elsewhere; say what it is.
    int error = errno;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    return FileStatus::failure(describe(path, error));
}

bool fileExists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileStatus renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return FileStatus::success();
    return FileStatus::failure(from.string() + " -> " + to.string() + ": " + std::strerror(errno));
}

FileStatus createFolders(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return FileStatus::failure(describe(path, error.message()));
    if (!std::filesystem::is_directory(path, error)) return FileStatus::failure(describe(path, ENOTDIR));
    return FileStatus::success();
}

}  // namespace engine
