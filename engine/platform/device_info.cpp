/*
 * Answers questions about the machine from Linux system files and system calls. Each file-based
 * figure is split into a reader, which fetches the text, and a parser, which works on any text and
 * can be tested without the machine. Unreadable files become empty text, which the parsers turn
 * into 0 or an empty name, so failure needs no separate path. Graphics details are different: they
 * are stored by a setter and handed back from one shared object.
 */
#include "engine/platform/device_info.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <thread>

#include <sched.h>
#include <sys/utsname.h>

#include "engine/platform/files.h"

namespace engine {
namespace {

// Files in /proc report a size of 0, so for them this limit takes effect while readFile is
// reading. A file over it is treated like an unreadable one.
constexpr std::uint64_t kSystemFileLimit = 4 * 1024 * 1024;

std::string readSystemFile(const char* path) {
    ReadFileResult result = readFile(path, kSystemFileLimit);
    return result.ok() ? result.text() : std::string();
}

std::string_view trim(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Calls `visit(key, value)` for each "key: value" line (key and value trimmed) until it returns true.
template <typename Visit>
void forEachField(std::string_view text, char separator, Visit visit) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Only the first separator splits the line, so "A=b=c" gives the value "b=c". Lines
        // without one are skipped.
        size_t colon = line.find(separator);
        if (colon == std::string_view::npos) continue;
        if (visit(trim(line.substr(0, colon)), trim(line.substr(colon + 1)))) return;
    }
}

std::optional<double> leadingNumber(std::string_view text) {
    double value = 0;
    // from_chars stops at the first character that is not part of the number, so "16318412 kB"
    // yields 16318412. It does not skip leading spaces, which is why callers pass trimmed text. It
    // also accepts "inf" and "nan", hence the isfinite test.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// The cap is applied before the conversion because a larger double may not fit in an int. Negative
// values never arrive here, as leadingNumber refuses them.
int clampToInt(double value) { return value > 2.0e9 ? 2000000000 : static_cast<int>(std::lround(value)); }

GraphicsDeviceInfo& graphicsState() {
    static GraphicsDeviceInfo info;
    return info;
}

}  // namespace

int parseMemInfoTotalMB(std::string_view meminfo) {
    int megabytes = 0;
    forEachField(meminfo, ':', [&](std::string_view key, std::string_view value) {
        if (key != "MemTotal") return false;
        // Rounds down: 16318412 kB is 15935.9 MB and gives 15935. Without the floor, clampToInt
        // would round it to 15936.
        if (auto kilobytes = leadingNumber(value)) megabytes = clampToInt(std::floor(*kilobytes / 1024.0));
        return true;
    });
    return megabytes;
}

int parseCpuInfoMHz(std::string_view cpuinfo) {
    int mhz = 0;
    forEachField(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
        if (key != "cpu MHz") return false;
        if (auto number = leadingNumber(value)) mhz = clampToInt(*number);
        // Stops at the first matching line, so the repeated entries of further processors are not
        // looked at.
        return true;
    });
    return mhz;
}

int parseCpuFreqKHzAsMHz(std::string_view cpuinfoMaxFreq) {
    auto kilohertz = leadingNumber(trim(cpuinfoMaxFreq));
    return kilohertz ? clampToInt(*kilohertz / 1000.0) : 0;
}

std::string parseOsReleasePrettyName(std::string_view osRelease) {
    std::string name;
    forEachField(osRelease, '=', [&](std::string_view key, std::string_view value) {
        if (key != "PRETTY_NAME") return false;
        // The size test keeps a lone quote character from being taken as both the opening and the
        // closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        name = std::string(value);
        return true;
    });
    return name;
}

int systemMemoryMB() {
    // Read once, on the first call; a failed read is remembered as 0 too.
    static const int value = parseMemInfoTotalMB(readSystemFile("/proc/meminfo"));
    return value;
}

int processorFrequencyMHz() {
    static const int value = [] {
        int mhz = parseCpuFreqKHzAsMHz(readSystemFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
        return mhz > 0 ? mhz : parseCpuInfoMHz(readSystemFile("/proc/cpuinfo"));
    }();
    return value;
}

int processorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors in the affinity mask, so a game pinned to 2 of 8 gets 2. The fallback
    // may itself answer 0 for unknown, which becomes 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

std::string operatingSystem() {
    std::string text;
    utsname names{};
    if (::uname(&names) == 0) text = std::string(names.sysname) + " " + names.release + " " + names.machine;
    std::string pretty = parseOsReleasePrettyName(readSystemFile("/etc/os-release"));
    if (!pretty.empty()) text += text.empty() ? pretty : " (" + pretty + ")";
    return text;
}

const GraphicsDeviceInfo& graphicsDeviceInfo() { return graphicsState(); }

void setGraphicsDeviceInfo(GraphicsDeviceInfo info) {
    // Assigned in place, so references handed out earlier by graphicsDeviceInfo show the new
    // values.
    if (info.memoryMB < 0) info.memoryMB = 0;
    graphicsState() = std::move(info);
}

}  // namespace engine
