/*
 * Checks the figures reported about the machine. The parsers take the text of the system files as
 * a string, so fixed samples cover odd input, and a missing or unreadable number gives 0. The live
 * values get only loose checks, and the graphics figures are shared state that the last test
 * resets.
 */
#include "engine/platform/device_info.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceInfo, ReadsTheSystemFiles) {
    // Whole megabytes, rounded down: 16314208 / 1024 = 15931.8 gives 15931.
    EXPECT_EQ(engine::parseMemInfoTotalMB("MemTotal:       16314208 kB\nMemFree:  1000 kB\n"), 15931);
    EXPECT_EQ(engine::parseMemInfoTotalMB("MemFree: 1 kB\nMemTotal: 2048 kB"), 2);
    EXPECT_EQ(engine::parseMemInfoTotalMB("MemTotal: lots\n"), 0);
    EXPECT_EQ(engine::parseMemInfoTotalMB(""), 0);

    // The first processor's speed is used, not the later 800, and it is rounded to the nearest:
    // 2994.674 gives 2995.
    EXPECT_EQ(engine::parseCpuInfoMHz("processor\t: 0\nmodel name\t: Some CPU\ncpu MHz\t\t: 2994.674\n"
                                      "processor\t: 1\ncpu MHz\t\t: 800.000\n"),
              2995);
    EXPECT_EQ(engine::parseCpuInfoMHz("processor\t: 0\nBogoMIPS\t: 48.00\n"), 0);

    EXPECT_EQ(engine::parseCpuFreqKHzAsMHz("3600000\n"), 3600);
    EXPECT_EQ(engine::parseCpuFreqKHzAsMHz(""), 0);

    EXPECT_EQ(engine::parseOsReleasePrettyName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(engine::parseOsReleasePrettyName("PRETTY_NAME=Plain\n"), "Plain");
    EXPECT_EQ(engine::parseOsReleasePrettyName("ID=debian\n"), "");
}

TEST(DeviceInfo, DescribesThisMachine) {
    EXPECT_GT(engine::systemMemoryMB(), 0);
    EXPECT_GE(engine::processorCount(), 1);
    EXPECT_EQ(engine::operatingSystem().rfind("Linux ", 0), 0u) << engine::operatingSystem();
}

TEST(DeviceInfo, GraphicsFiguresComeFromTheRenderBackend) {
    // Holds only while nothing in this process has set the figures, hence the reset at the end.
    EXPECT_EQ(engine::graphicsMemoryMB(), 0) << "unknown until a backend says";
    engine::setGraphicsDeviceInfo({1024, "OpenGL 3.3", 30, false});
    EXPECT_EQ(engine::graphicsMemoryMB(), 1024);
    EXPECT_EQ(engine::graphicsDeviceInfo().version, "OpenGL 3.3");
    // A negative amount is reported as 0, the same as unknown.
    engine::setGraphicsDeviceInfo({-5, "", 0, false});
    EXPECT_EQ(engine::graphicsMemoryMB(), 0);
    engine::setGraphicsDeviceInfo({});
}

}  // namespace
