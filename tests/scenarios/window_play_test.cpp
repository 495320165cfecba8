// The window's own input path walks the boy: SDL events, pushed as a desktop or a touch screen
// would deliver them, go through the window's device setup and event translation into the game.
// A session played so is recorded and replays headless to the same state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backends/sdl_gl/gl_window.h"
#include "tests/scenarios/offscreen_picture.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFrames = 150;

std::unique_ptr<engine::GlWindow> openWindow(std::string& error) { return openOffscreenWindow(kWidth, kHeight, error); }

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A drag across the window from left to right, in window units from the top-left: down in frame
// 5, along the line for a second, up in frame 70.
enum class Pointer { Mouse, Finger };
void dragStep(Pointer pointer, int frame) {
    if (frame < 5 || frame > 70) return;
    const float along = static_cast<float>(frame - 5) / 65.0f;
    const int x = static_cast<int>(40 + along * 240);
    const int y = 100;
    SDL_Event e{};
    if (pointer == Pointer::Mouse) {
        if (frame == 5 || frame == 70) {
            e.type = frame == 5 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = frame == 5 ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        } else {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        }
    } else {
        e.type = frame == 5 ? SDL_FINGERDOWN : frame == 70 ? SDL_FINGERUP : SDL_FINGERMOTION;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = 1;
        e.tfinger.x = static_cast<float>(x) / kWidth;
        e.tfinger.y = static_cast<float>(y) / kHeight;
    }
    push(e);
}

TEST(WindowPlay, DraggingInTheWindowWalksTheBoy) {
    for (Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(pointer == Pointer::Mouse ? "mouse" : "finger");
        ContentWorld content;  // before the window, which then sets the screen's size
        std::string error;
        std::unique_ptr<engine::GlWindow> window = openWindow(error);
        if (!window) GTEST_SKIP() << "No offscreen window on this machine (scripts/setup installs Mesa): " << error;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
        const SessionResult played = playDemoLevel(content, window.get(), std::vector<float>(kFrames, 1.0f / 60),
                                                   [&](int frame) { dragStep(pointer, frame); });
        // A drag of three quarters of the window's width to the right walks him well to the right.
        EXPECT_GT(played.boyEnd.x - played.boyStart.x, 3.0f);
        EXPECT_NEAR(played.boyEnd.z, played.boyStart.z, 1.0f);
    }
}

TEST(WindowPlay, ARecordedWindowSessionReplaysHeadlessToTheSameDigest) {
    SessionResult played;
    {
        ContentWorld content;
        std::string error;
        std::unique_ptr<engine::GlWindow> window = openWindow(error);
        if (!window) GTEST_SKIP() << "No offscreen window on this machine (scripts/setup installs Mesa): " << error;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        played = playDemoLevel(content, window.get(), unevenSteps(kFrames), [&](int frame) { dragStep(Pointer::Mouse, frame); });
    }
    ASSERT_GT(played.boyEnd.x - played.boyStart.x, 3.0f);
    // The window's size and its device report went into the recording with the mouse.
    EXPECT_NE(played.recording.find("\"mouseDown\""), std::string::npos);
    EXPECT_NE(played.recording.find("\"devices\""), std::string::npos);

    // As `kestrel --headless --input FILE` plays it: 1920x1080 until the recording says 320x180.
    const SessionResult replayed = replayHeadless(played.recording);
    EXPECT_EQ(replayed.frames, kFrames);
    EXPECT_EQ(replayed.digest.hex(), played.digest.hex());
    EXPECT_EQ(replayed.boyEnd.x, played.boyEnd.x);
}

}  // namespace
}  // namespace scenario_test
