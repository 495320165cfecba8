#pragma once
// The demo level as it ships, drawn offscreen at a picture test's size once it has run a few
// frames: the test skips on a machine where no offscreen GL context can be had (scripts/setup
// installs Mesa for one).
#include <gtest/gtest.h>

#include <optional>

#include "tests/scenarios/offscreen_picture.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {

template <int Width, int Height, int SettleFrames>
class LevelPictureTest : public ::testing::Test {
public:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

protected:
    void SetUp() override {
        offscreen = openOffscreenPicture(kWidth, kHeight);
        if (!offscreen.window) GTEST_SKIP() << "No offscreen GL context on this machine (install Mesa through scripts/setup): " << offscreen.error;
        ASSERT_TRUE(offscreen.renderer) << offscreen.error;
        screenSize.emplace(kWidth, kHeight);  // after the content world's own size
        ASSERT_TRUE(content.load("Platformer Level"));
        content.world().step(SettleFrames);
    }

    // The picture of the running scene (also written out with KESTREL_PICTURE_OUT set).
    engine::RgbaImage takeLevelPicture() { return takePicture(*offscreen.renderer, kWidth, kHeight); }

    OffscreenPicture offscreen;
    ContentWorld content;
    std::optional<ScopedScreenSize> screenSize;
};

using DemoLevelPicture = LevelPictureTest<960, 540, 10>;

}  // namespace scenario_test
