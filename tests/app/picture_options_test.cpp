// The options for scenes, window sizes and headless pictures.
#include <gtest/gtest.h>

#include "app/command_line.h"

using app::parseCommandLine;

TEST(PictureOptions, SceneSizeAndScreenshotAreRecorded) {
    // The scene name holds a space and an apostrophe and must come through unchanged as one
    // argument.
    const app::ParsedCommandLine parsed =
        parseCommandLine({"--headless", "--scene", "Tam's Room", "--size", "640x360", "--screenshot", "out.png"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.scene, "Tam's Room");
    EXPECT_EQ(parsed.options.screenshot, "out.png");
    EXPECT_EQ(parsed.options.width, 640);
    EXPECT_EQ(parsed.options.height, 360);

    const app::CommandLine defaults = parseCommandLine({}).options;
    EXPECT_FALSE(defaults.scene);
    EXPECT_FALSE(defaults.screenshot);
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
}

TEST(PictureOptions, BadSizesAndWindowedScreenshotsAreRefused) {
    // Covers a missing side, a zero or negative side, a third number and plain text. 8193x100 and
    // 100x8193 are one pixel over the limit on one side each, so both sides have to be checked.
    for (const char* size : {"640", "640x", "x360", "0x360", "640x-1", "640x360x2", "20000x10", "8193x100", "100x8193",
                             "16384x16384", "axb"}) {
        const app::ParsedCommandLine parsed = parseCommandLine({"--size", size});
        EXPECT_NE(parsed.error.find("--size needs WIDTHxHEIGHT"), std::string::npos) << size << ": " << parsed.error;
    }
    EXPECT_EQ(parseCommandLine({"--size", "8192x8192"}).error, "");  // the largest side allowed
    // The picture option is refused by itself because it depends on another one; the message tells
    // the user which to add.
    EXPECT_EQ(parseCommandLine({"--screenshot", "out.png"}).error, "--screenshot is for headless runs: add --headless");
    EXPECT_EQ(parseCommandLine({"--scene"}).error, "--scene needs a value");
}
