/*
 * Checks the per-frame input state built from timed events: touch phases, mouse, keys, axes,
 * screen size and devices. A test fills the script with events placed at frame starts, then runs
 * frames one by one and reads the state that each leaves. Edges such as Began or a key press
 * belong to a single frame, so many tests compare a table with one row per frame, starting at
 * frame 0. The last test covers installing an input as the current one.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

namespace {

using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

constexpr double kFrame = 1.0 / 60.0;

// Frame n starts at n / 60 seconds of real time.
class InputTest : public testing::Test {
protected:
    // Input keeps a pointer to the script, so events added after construction are still seen.
    // script_ is declared first and therefore exists before input_ is built.
    InputTest() : input_(&script_) {}

    static double at(int frame) { return frame / 60.0; }

    // Runs frames up to and including `frame`.
    void runTo(int frame) {
        // frame_ is the next frame to run, so asking for a frame that has already run does
        // nothing. After runTo(2) the current frame is 2 and frame_ is 3.
        while (frame_ <= frame) {
            // The first frame has no frame before it, so its step is 0.
            input_.beginFrame(at(frame_), frame_ == 0 ? 0.0f : static_cast<float>(kFrame));
            ++frame_;
        }
    }
    // Runs exactly one frame, because frame_ is the first that has not run yet.
    void step() { runTo(frame_); }

    // The phase of `finger` in the current frame, or nothing when it is not among the touches.
    std::optional<TouchPhase> phaseOf(int finger) const {
        for (const engine::Touch& touch : input_.touches()) {
            if (touch.fingerId == finger) return touch.phase;
        }
        return std::nullopt;
    }

    engine::ScriptedInput script_;
    engine::Input input_;
    int frame_ = 0;
};

struct TapCase {
    const char* name;
    double duration;
    // An empty entry means that the finger is not listed in that frame.
    std::vector<std::optional<TouchPhase>> phases;  // from the frame of the tap on
};

class TapPhases : public InputTest, public testing::WithParamInterface<TapCase> {};

TEST_P(TapPhases, EachPhaseInItsFrame) {
    const TapCase& c = GetParam();
    // Finger 4 goes down in frame 3. With no duration, down and up share one time, yet Began shows
    // in frame 3 and Ended in frame 4; held for three frames, Ended comes in frame 6. In both
    // cases the touch is gone one frame after Ended.
    script_.tap(at(3), {100, 200}, 4, c.duration);
    runTo(2);
    EXPECT_EQ(input_.touchCount(), 0);
    for (size_t i = 0; i < c.phases.size(); ++i) {
        step();
        SCOPED_TRACE("frame " + std::to_string(3 + i));
        EXPECT_EQ(phaseOf(4), c.phases[i]);
        // Asks for the live phase as well, so that a missing touch fails the check above without
        // getTouch(0) reading an empty list.
        if (c.phases[i] && phaseOf(4)) {
            EXPECT_EQ(input_.getTouch(0).position, Vector2(100, 200));
            EXPECT_EQ(input_.getTouch(0).deltaPosition, Vector2(0, 0));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Input, TapPhases,
    testing::Values(
        TapCase{"Instant", 0.0, {TouchPhase::Began, TouchPhase::Ended, std::nullopt}},
        TapCase{"HeldThreeFrames", 3 * kFrame,
                {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Stationary, TouchPhase::Ended, std::nullopt}}),
    [](const testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

TEST_F(InputTest, SwipeMovesEveryFrameWithPerFrameDeltas) {
    // Six frames from (100, 100) to (700, 100): 100 pixels a frame.
    script_.swipe(at(6), 6 * kFrame, {100, 100}, {700, 100}, 2);
    runTo(5);
    EXPECT_EQ(input_.touchCount(), 0);

    step();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_.getTouch(0).fingerId, 2);
    EXPECT_EQ(input_.getTouch(0).position, Vector2(100, 100));
    // A touch that has just begun has no earlier sample, so its delta time is 0.
    EXPECT_EQ(input_.getTouch(0).deltaTime, 0.0f);

    for (int k = 1; k <= 6; ++k) {
        step();
        SCOPED_TRACE("frame " + std::to_string(6 + k));
        ASSERT_EQ(input_.touchCount(), 1);
        const engine::Touch& touch = input_.getTouch(0);
        // The last frame both moves and ends: at k = 6 the finger covers its final 100 pixels to x
        // = 700 and reports Ended, not Moved.
        EXPECT_EQ(touch.phase, k < 6 ? TouchPhase::Moved : TouchPhase::Ended);
        EXPECT_NEAR(touch.position.x, 100.0f + 100.0f * static_cast<float>(k), 1e-3f);
        EXPECT_FLOAT_EQ(touch.position.y, 100.0f);
        EXPECT_NEAR(touch.deltaPosition.x, 100.0f, 1e-3f);
        EXPECT_FLOAT_EQ(touch.deltaPosition.y, 0.0f);
        EXPECT_FLOAT_EQ(touch.deltaTime, static_cast<float>(kFrame));
    }
    step();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(InputTest, ATouchIsStationaryInFramesItDoesNotMove) {
    script_.touchDown(at(1), 0, {10, 10}).touchMove(at(3), 0, {40, 50}).touchUp(at(5), 0, {40, 50});
    const std::vector<std::optional<TouchPhase>> expected = {
        std::nullopt, TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
        TouchPhase::Stationary, TouchPhase::Ended, std::nullopt};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        step();
        EXPECT_EQ(phaseOf(0), expected[frame]) << "frame " << frame;
        if (frame == 3) {
            // From (10, 10) to (40, 50). The delta covers one frame only, so it is back at zero in
            // the frames that follow.
            EXPECT_EQ(input_.getTouch(0).deltaPosition, Vector2(30, 40));
        }
        if (frame == 4 || frame == 5) {
            EXPECT_EQ(input_.getTouch(0).deltaPosition, Vector2(0, 0));
        }
    }
}

// Finger 7 went down first and drives the mouse: button 0 goes down in frame 1 and up in frame 5,
// whatever finger 3 does in between. A touch still counts in the frame it ends, so the count is 2
// in frame 4.
TEST_F(InputTest, TwoFingersAtOnce) {
    script_.touchDown(at(1), 7, {100, 100})
        .touchDown(at(2), 3, {500, 500})
        .touchMove(at(3), 7, {120, 100})
        .touchUp(at(4), 3, {500, 500})
        .touchUp(at(5), 7, {120, 100});
    struct Expected {
        std::optional<TouchPhase> seven, three;
        int count;
        bool mouseHeld, mouseDown, mouseUp;
    };
    const std::vector<Expected> frames = {
        {std::nullopt, std::nullopt, 0, false, false, false},
        {TouchPhase::Began, std::nullopt, 1, true, true, false},
        {TouchPhase::Stationary, TouchPhase::Began, 2, true, false, false},
        {TouchPhase::Moved, TouchPhase::Stationary, 2, true, false, false},
        {TouchPhase::Stationary, TouchPhase::Ended, 2, true, false, false},  // the second finger does not move the mouse
        {TouchPhase::Ended, std::nullopt, 1, false, false, true},
        {std::nullopt, std::nullopt, 0, false, false, false},
    };
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(input_.touchCount(), frames[frame].count);
        EXPECT_EQ(phaseOf(7), frames[frame].seven);
        EXPECT_EQ(phaseOf(3), frames[frame].three);
        EXPECT_EQ(input_.getMouseButton(0), frames[frame].mouseHeld);
        EXPECT_EQ(input_.getMouseButtonDown(0), frames[frame].mouseDown);
        EXPECT_EQ(input_.getMouseButtonUp(0), frames[frame].mouseUp);
    }
}

// The list follows the order of going down and not the finger ids. Fingers 9 and 2 share one time,
// so the order in the script decides between them.
TEST_F(InputTest, TouchesAreListedInTheOrderTheirFingersWentDown) {
    script_.touchDown(at(1), 9, {1, 1}).touchDown(at(1), 2, {2, 2}).touchDown(at(2), 5, {3, 3});
    runTo(2);
    ASSERT_EQ(input_.touchCount(), 3);
    EXPECT_EQ(input_.getTouch(0).fingerId, 9);
    EXPECT_EQ(input_.getTouch(1).fingerId, 2);
    EXPECT_EQ(input_.getTouch(2).fingerId, 5);
}

TEST_F(InputTest, UpAndDownAgainInOneFrameAreSpreadOverFrames) {
    // All at one time: the finger's later events wait so every phase gets its frame.
    script_.touchDown(at(1), 0, {10, 10}).touchUp(at(1), 0, {10, 10}).touchDown(at(1), 0, {60, 60});
    const std::vector<std::optional<TouchPhase>> expected = {std::nullopt, TouchPhase::Began, TouchPhase::Ended,
                                                             TouchPhase::Began};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        step();
        EXPECT_EQ(phaseOf(0), expected[frame]) << "frame " << frame;
    }
    // The loop stops with frame 3 as the current one, in which the second touch has just begun at
    // its own place.
    EXPECT_EQ(input_.getTouch(0).position, Vector2(60, 60));
}

// A canceled touch still takes the position sent with the cancel, which gives the delta (5, 0),
// and releases the simulated mouse button as an ordinary end would.
TEST_F(InputTest, CanceledTouch) {
    script_.touchDown(at(1), 1, {10, 10}).touchCancel(at(2), 1, {15, 10});
    runTo(2);
    ASSERT_EQ(phaseOf(1), TouchPhase::Canceled);
    EXPECT_EQ(input_.getTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_TRUE(input_.getMouseButtonUp(0));
    step();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(InputTest, MouseButtonEdgesAndThePointer) {
    script_.mouseDown(at(1), 0, {5, 6})
        .mouseMove(at(2), {50, 60})
        .mouseUp(at(3), 0, {55, 66})
        .mouseDown(at(5), 1, {1, 2})
        .mouseUp(at(5), 1, {1, 2});  // pressed and released within one frame
    struct Expected {
        bool held, down, up;
        // The button to query in this frame, so the rows can move from button 0 to button 1.
        int button;
        Vector2 position;
    };
    // Button 1 is pressed and released at the time of frame 5, but its release shows in frame 6,
    // so that each edge can be seen. The pointer stays at its last place between events.
    const std::vector<Expected> frames = {
        {false, false, false, 0, {0, 0}},  {true, true, false, 0, {5, 6}},   {true, false, false, 0, {50, 60}},
        {false, false, true, 0, {55, 66}}, {false, false, false, 0, {55, 66}}, {true, true, false, 1, {1, 2}},
        {false, false, true, 1, {1, 2}},   {false, false, false, 1, {1, 2}},
    };
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Expected& e = frames[frame];
        EXPECT_EQ(input_.getMouseButton(e.button), e.held);
        EXPECT_EQ(input_.getMouseButtonDown(e.button), e.down);
        EXPECT_EQ(input_.getMouseButtonUp(e.button), e.up);
        EXPECT_EQ(input_.mousePosition(), e.position);
        EXPECT_EQ(input_.touchCount(), 0) << "the mouse never becomes a touch";
    }
    EXPECT_TRUE(input_.mousePresent());
    // A button that no event has named reads as not held.
    EXPECT_FALSE(input_.getMouseButton(7));
}

// The touch itself is still listed; only the button and the pointer stay as they were.
TEST_F(InputTest, TouchesDriveTheMouseOnlyWhileSimulationIsOn) {
    input_.setSimulateMouseWithTouches(false);
    script_.touchDown(at(1), 0, {30, 40});
    runTo(1);
    EXPECT_EQ(input_.touchCount(), 1);
    EXPECT_FALSE(input_.getMouseButton(0));
    EXPECT_FALSE(input_.getMouseButtonDown(0));
    EXPECT_EQ(input_.mousePosition(), Vector2(0, 0));
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
    // The second tap is about 11 pixels from the first and 4 frames later. The last one repeats
    // the place of the third, but 51 frames later, or 0.85 s.
    script_.tap(at(1), {100, 100}).tap(at(5), {110, 105}).tap(at(9), {400, 400}).tap(at(60), {400, 400});
    std::vector<int> counts;
    for (int frame = 0; frame <= 60; ++frame) {
        step();
        // Began lasts a single frame, so every tap adds exactly one count.
        if (input_.touchCount() == 1 && input_.getTouch(0).phase == TouchPhase::Began) {
            counts.push_back(input_.getTouch(0).tapCount);
        }
    }
    // Near and soon: 2. Far away: 1. Same place but long after: 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(InputTest, KeyEdges) {
    // Space is held over frames 1 and 2. F11 goes down and up at the time of frame 4, so its
    // release is held back to frame 5.
    script_.keyDown(at(1), Key::Space).keyUp(at(3), Key::Space).keyDown(at(4), Key::F11).keyUp(at(4), Key::F11);
    runTo(1);
    EXPECT_TRUE(input_.getKey(Key::Space));
    EXPECT_TRUE(input_.getKeyDown(Key::Space));
    step();
    EXPECT_TRUE(input_.getKey(Key::Space));
    EXPECT_FALSE(input_.getKeyDown(Key::Space));
    step();
    EXPECT_FALSE(input_.getKey(Key::Space));
    EXPECT_TRUE(input_.getKeyUp(Key::Space));
    step();
    EXPECT_TRUE(input_.getKeyDown(Key::F11)) << "a press shorter than a frame is not lost";
    step();
    EXPECT_TRUE(input_.getKeyUp(Key::F11));
    EXPECT_FALSE(input_.getKey(Key::F11));
}

TEST_F(InputTest, AxisMovesTowardTheKeysAndBack) {
    // Right held from frame 1 to 29, then Left from frame 30 (Right released in the same frame).
    script_.keyDown(at(1), Key::Right).keyUp(at(30), Key::Right).keyDown(at(30), Key::A).keyUp(at(70), Key::A);
    // One frame moves the axis by 3 / 60 = 0.05, so it takes 20 frames from 0 to 1.
    const float step3 = 3.0f * static_cast<float>(kFrame);  // 3 units per second

    runTo(1);
    EXPECT_EQ(input_.getAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(input_.getAxis("Horizontal"), step3, 1e-5f);
    EXPECT_EQ(input_.getAxis("Vertical"), 0.0f);
    runTo(10);
    // Frame 1 already made a step, so frame 10 is the tenth: 10 * 0.05 = 0.5.
    EXPECT_NEAR(input_.getAxis("Horizontal"), 10 * step3, 1e-5f);
    runTo(29);
    EXPECT_EQ(input_.getAxis("Horizontal"), 1.0f) << "reaches and holds 1";

    runTo(30);
    EXPECT_EQ(input_.getAxisRaw("Horizontal"), -1.0f);
    // Turning round from 1 without the jump would give 0.95 here, and the axis would need 20
    // frames just to reach 0.
    EXPECT_NEAR(input_.getAxis("Horizontal"), -step3, 1e-5f) << "reversing jumps to 0 first";
    runTo(69);
    EXPECT_EQ(input_.getAxis("Horizontal"), -1.0f);

    runTo(70);
    EXPECT_EQ(input_.getAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(input_.getAxis("Horizontal"), -1.0f + step3, 1e-5f) << "released: back toward 0";
    // The 20 steps back end at frame 89; one more frame leaves room for rounding, and the axis
    // must stop at 0 exactly.
    runTo(90);
    EXPECT_EQ(input_.getAxis("Horizontal"), 0.0f);
}

// Arrows and letters feed the same axes, and opposite keys held together cancel out to 0.
TEST(InputAxes, RawAxesFromEveryKey) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {{Key::Left}, -1, 0}, {{Key::D}, 1, 0},    {{Key::Up}, 0, 1},
        {{Key::S}, 0, -1},    {{Key::A, Key::W}, -1, 1}, {{Key::Left, Key::Right}, 0, 0},
    };
    double time = 0;
    for (const Case& c : cases) {
        engine::ScriptedInput keys;
        for (Key key : c.held) keys.keyDown(time, key);
        engine::Input input(&keys);
        // A step of 0 is enough, as raw values follow the held keys without any smoothing over
        // time.
        input.beginFrame(time, 0.0f);
        EXPECT_EQ(input.getAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.getAxisRaw("Vertical"), c.vertical);
    }
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    // Must exist before the first read, or the report would be missed.
    engine::log::Capture log;
    EXPECT_EQ(input_.getAxis("Jump"), 0.0f);
    EXPECT_EQ(input_.getAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(log.count("Input axis is not set up: Jump"), 1u);
    // The raw read of the same name adds no second message, and nothing else is logged either.
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(InputTest, ScreenSizeAndDevicesComeFromTheSource) {
    // No size event has been sent by frame 0, so the defaults apply.
    runTo(0);
    EXPECT_EQ(input_.screenWidth(), engine::Input::kDefaultScreenWidth);
    EXPECT_EQ(input_.screenHeight(), engine::Input::kDefaultScreenHeight);
    script_.screenSize(at(1), 2340, 1080).devices(at(1), false, true).screenSize(at(2), 0, 0);
    runTo(1);
    EXPECT_EQ(input_.screenWidth(), 2340);
    EXPECT_EQ(input_.screenHeight(), 1080);
    EXPECT_FALSE(input_.touchSupported());
    EXPECT_TRUE(input_.mousePresent());
    runTo(2);
    EXPECT_EQ(input_.screenWidth(), 1) << "a zero size stays usable as a divisor";
}

TEST(InputCurrent, TheCurrentInputCanBeSwappedForAScope) {
    engine::Input mine;
    {
        // Installs mine only until the end of this block; the check after it relies on nothing
        // being installed any more.
        engine::ScopedInput scope(mine);
        EXPECT_EQ(&engine::input(), &mine);
    }
    // Asking without an installed input ends the process, so this has to be a death test, which
    // runs the call in a child process and matches its error output.
    EXPECT_DEATH(engine::input(), "no input is installed");
}

}  // namespace
