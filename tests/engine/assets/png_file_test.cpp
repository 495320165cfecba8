// PNG pictures: what the writer puts in a file the reader gives back, pixel for pixel.
#include "engine/assets/png_file.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/temp_folder.h"

using namespace engine;

namespace {

// Gives neighbouring bytes different values, alpha included, so swapped channels or shifted pixels
// show up. Bytes 0 to 3 are 0, 37, 74 and 111; byte 4 is 4 * 37 + 1 = 149. The remainder keeps
// each value within a byte.
RgbaImage pattern(int width, int height) {
    RgbaImage image(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 4) % 256);
    return image;
}

TEST(PngFile, WhatIsWrittenReadsBackPixelForPixelWithItsAlpha) {
    platform_test::TempFolder folder;
    const RgbaImage written = pattern(7, 5);  // odd sizes: no row padding hides a fault
    std::string error;
    ASSERT_TRUE(writePng((folder / "p.png").string(), written, error)) << error;

    const std::optional<RgbaImage> read = readPng((folder / "p.png").string(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 7);
    EXPECT_EQ(read->height, 5);
    EXPECT_EQ(read->pixels, written.pixels);
    EXPECT_EQ(read->at(6, 0), written.at(6, 0));  // rows from the top, as written
}

TEST(PngFile, MissingBrokenAndTooLargePicturesAreRefusedWithTheReason) {
    platform_test::TempFolder folder;
    std::string error;
    EXPECT_FALSE(readPng((folder / "none.png").string(), error));
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;

    // Begins with the PNG signature, so the reader has to fail on what follows it and not on the
    // first bytes.
    platform_test::writeText(folder / "broken.png", "\x89PNG\r\n\x1a\n not really");
    // Emptied so that the reason from the previous refusal cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(readPng((folder / "broken.png").string(), error));
    EXPECT_NE(error.find("could not read"), std::string::npos) << error;

    ASSERT_TRUE(writePng((folder / "wide.png").string(), pattern(9, 2), error)) << error;
    error.clear();
    // The last argument is the largest size accepted, and it is inclusive: a width of 9 is refused
    // at 8 and read at 9.
    EXPECT_FALSE(readPng((folder / "wide.png").string(), error, 8));
    EXPECT_NE(error.find("9 x 2 pixels, more than 8 across"), std::string::npos) << error;
    EXPECT_TRUE(readPng((folder / "wide.png").string(), error, 9)) << error;

    EXPECT_FALSE(writePng((folder / "empty.png").string(), RgbaImage{}, error));
}

}  // namespace
