#pragma once
// What the game knows about the device it runs on: the quality choice at start looks at the
// graphics memory, and development builds print the whole description.
// Every figure is 0 (or empty) when the system does not say.
#include <string>
#include <string_view>

namespace engine {

// Filled in by the render backend once it has a graphics context; all unknown before.
struct GraphicsDeviceInfo {
    int memoryMB = 0;           // 0: not known
    std::string version;        // graphics interface version text
    int shaderLevel = 0;
    bool multiThreaded = false;
};

// Total system memory in MB (MemTotal of /proc/meminfo).
int systemMemoryMB();
// Processor frequency in MHz: the highest the first processor reaches according to
// /sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq, else the "cpu MHz" of /proc/cpuinfo.
int processorFrequencyMHz();
// Processors the game may run on (at least 1).
int processorCount();
// For example "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))".
std::string operatingSystem();

const GraphicsDeviceInfo& graphicsDeviceInfo();
void setGraphicsDeviceInfo(GraphicsDeviceInfo info);
inline int graphicsMemoryMB() { return graphicsDeviceInfo().memoryMB; }

// The readers of the system files, open for tests. Each answers 0 (or empty) for text it cannot read.
int parseMemInfoTotalMB(std::string_view meminfo);
int parseCpuInfoMHz(std::string_view cpuinfo);
int parseCpuFreqKHzAsMHz(std::string_view cpuinfoMaxFreq);
std::string parseOsReleasePrettyName(std::string_view osRelease);

}  // namespace engine
