/*
 * Runs a VideoPlayer on the null video backend, whose mode decides whether a clip plays to its
 * end, fails or never gets ready. The mode is set before play(), since play() is what opens the
 * clip. The tests then step the world and look at the player's state, the target image's texture
 * and the errors reported to a callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/null/null_video.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/video_player.h"
#include "tests/support/test_world.h"

namespace ui_test {
namespace {

using engine::NullVideo;
using testing_support::TestWorld;

// A component, so that it can be added to the player's own object and lives in the world along
// with it.
struct ErrorLog : engine::Component, engine::VideoPlayer::Callback {
    std::vector<std::string> errors;
    void videoError(engine::VideoPlayer&, const std::string& message) override { errors.push_back(message); }
};

TEST(VideoPlayer, PlaysIntoItsImageAndStopsAtTheEndOrOnAnError) {
    struct Case {
        NullVideo::Mode mode;
        bool prepared;  // after the first frame
        bool showsAPicture;
        size_t errors;
    };
    const Case cases[] = {
        {NullVideo::Mode::Ends, true, true, 0},
        {NullVideo::Mode::Fails, false, false, 1},
        {NullVideo::Mode::NeverStarts, false, false, 0},
    };
    for (const Case& c : cases) {
        TestWorld world;
        world.services().nullVideo()->setMode(c.mode);
        engine::GameObject* object = world.create("Video");
        auto* image = object->addComponent<engine::RawImage>();
        auto* player = object->addComponent<engine::VideoPlayer>();
        auto* log = object->addComponent<ErrorLog>();
        player->setClip("clip.ogv");
        player->setTargetImage(image);
        player->addCallback(log);
        player->play();
        // Checked before the world has taken a step: a clip that can play is ready and playing as
        // soon as play() returns.
        EXPECT_EQ(player->isPrepared(), c.prepared);
        EXPECT_EQ(player->isPlaying(), c.prepared) << "playing once ready";
        world.step(30);
        EXPECT_FALSE(player->isPlaying()) << "over, failed, or never started";
        // The player has stopped by now, so a clip that ran to its end leaves its texture on the
        // image.
        EXPECT_EQ(image->texture() != nullptr, c.showsAPicture);
        if (c.showsAPicture) {
            EXPECT_TRUE(player->texture()->hasPixels());
        }
        EXPECT_EQ(log->errors.size(), c.errors);
        if (c.errors) {
            EXPECT_EQ(log->errors[0], NullVideo::kFailure);
            EXPECT_EQ(player->error(), NullVideo::kFailure);
        }
    }
}

TEST(VideoPlayer, StopClosesTheClipAndPlayStartsItAgain) {
    TestWorld world;
    NullVideo& video = *world.services().nullVideo();
    video.setMode(NullVideo::Mode::NeverStarts);
    auto* player = world.create("Video")->addComponent<engine::VideoPlayer>();
    player->setClip("clip.ogv");
    player->play();
    world.step(5);
    EXPECT_FALSE(player->isPrepared());
    player->stop();
    video.setMode(NullVideo::Mode::Ends);
    player->play();
    EXPECT_TRUE(player->isPlaying());
    // The first play() counts as an opening although its clip never got ready. After stop() the
    // second one opens the clip anew instead of going on with the old one, which is also how the
    // new mode takes effect.
    EXPECT_EQ(video.opened().size(), 2u);
}

}  // namespace
}  // namespace ui_test
