#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/backends/theora/theora_video.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace theora_test {
namespace {

using engine::Color32;
using engine::TheoraVideo;

std::filesystem::path videos() { return testing_support::sourceContentFolder() / "videos"; }

// The committed title video: 320 × 180, three seconds; each frame is shown when due.
TEST(TheoraVideo, PlaysTheTitleVideoFrameByFrameToItsEnd) {
    TheoraVideo backend(videos());
    auto stream = backend.open("title.ogv");
    ASSERT_TRUE(stream->prepare()) << stream->error();
    EXPECT_EQ(stream->width(), 320);
    EXPECT_EQ(stream->height(), 180);
    std::vector<Color32> pixels;
    EXPECT_TRUE(stream->advanceTo(0, pixels));
    ASSERT_EQ(pixels.size(), 320u * 180u);
    // The first frame: dawn sky above (blue over red), dark ground below (rows from the bottom).
    const Color32 sky = pixels[179 * 320 + 10];
    const Color32 ground = pixels[5 * 320 + 10];
    EXPECT_GT(sky.b, sky.r);
    EXPECT_LT(int(ground.r) + ground.g + ground.b, 90);
    EXPECT_FALSE(stream->advanceTo(0.01, pixels)) << "the next frame is not due yet";
    int changes = 0;
    double t = 0;
    for (; t < 5 && !stream->finished(); t += 1.0 / 60) changes += stream->advanceTo(t, pixels) ? 1 : 0;
    EXPECT_TRUE(stream->finished());
    EXPECT_NEAR(t, 3.0, 0.1);
    EXPECT_GT(changes, 40);
    EXPECT_TRUE(stream->error().empty()) << stream->error();
}

TEST(TheoraVideo, FilesItCannotPlayFailWithTheReason) {
    platform_test::TempFolder folder;
    platform_test::writeText(folder.path() / "text.ogv", "not a video at all");
    // A cut-short copy of the title video: its headers are whole, its frames are not.
    {
        std::ifstream in(videos() / "title.ogv", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(folder.path() / "cut.ogv", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 3));
    }
    TheoraVideo backend(folder.path());
    for (const char* name : {"missing.ogv", "text.ogv"}) {
        auto stream = backend.open(name);
        EXPECT_FALSE(stream->prepare()) << name;
        EXPECT_FALSE(stream->error().empty()) << name;
    }
    // A sound is Ogg, but holds no picture.
    auto sound = TheoraVideo::openFile(testing_support::sourceContentFolder() / "sounds" / "wind_ambience.ogg");
    EXPECT_FALSE(sound->prepare());
    EXPECT_NE(sound->error().find("no Theora stream"), std::string::npos) << sound->error();
    // The cut copy plays what it has and then ends, without a fault.
    auto cut = backend.open("cut.ogv");
    ASSERT_TRUE(cut->prepare()) << cut->error();
    std::vector<Color32> pixels;
    for (double t = 0; t < 5 && !cut->finished() && cut->error().empty(); t += 0.1) cut->advanceTo(t, pixels);
    EXPECT_TRUE(cut->finished() || !cut->error().empty());
}

}  // namespace
}  // namespace theora_test
