/*
 * Plays scripted swipes, taps and mouse moves into a TouchMovementWorld and checks the speed and
 * angle the boy's body takes from them. Input is queued with times from w.at() and then frames are
 * run, so the length given to runFor decides whether a check falls in the middle of a swipe or
 * after the finger has lifted. The swipe's lastTouches, delta and touchFingerIndex show what it
 * has kept of the finger. The same world holds the press movement and the boy, through which
 * tokens, knock-backs and disabled input reach the swipe.
 */
#include "game/player/player_swipe_movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "touch_movement_world.h"

using player_test::TouchMovementWorld;

namespace {

// 1200 pixels in 0.1 s is 200 pixels a frame: a brisk swipe, well above the standing-still limit.
constexpr double kFast = 0.1;

TEST(PlayerSwipeMovement, SwipeRightWalksTheBoyToTheScreensRight) {
    TouchMovementWorld w;
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    // The swipe lasts from 0.02 to 0.12 s, so the finger is still moving here.
    w.world.runFor(0.08);
    EXPECT_GT(w.body->getSpeed(), w.swipe->velocityMinLimit);
    EXPECT_NEAR(w.body->getAngle(), 90, 1);  // screen right is +x for a camera looking along +z
    const engine::Vector3 start = w.boyObject->transform().position();
    w.world.runFor(0.3);
    const engine::Vector3 moved = w.boyObject->transform().position() - start;
    EXPECT_GT(moved.x, 0.05f);
    EXPECT_NEAR(moved.z, 0, 0.02f);
}

TEST(PlayerSwipeMovement, SwipeUpWalksAwayFromTheCamera) {
    TouchMovementWorld w;
    // Screen y grows upwards, so going from 100 to 1000 is a swipe up.
    w.world.script().swipe(w.at(0.02), kFast, {960, 100}, {960, 1000});
    w.world.runFor(0.08);
    EXPECT_GT(w.body->getSpeed(), w.swipe->velocityMinLimit);
    EXPECT_NEAR(w.body->getAngle(), 0, 1);
}

TEST(PlayerSwipeMovement, DirectionsFollowTheCameraNotTheWorld) {
    TouchMovementWorld w(90);  // the camera looks along +x: its right is -z
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.08);
    EXPECT_GT(w.body->getSpeed(), w.swipe->velocityMinLimit);
    // 180 and -180 are the same heading, so the sign is dropped.
    EXPECT_NEAR(std::abs(w.body->getAngle()), 180, 1);
}

TEST(PlayerSwipeMovement, AfterTheFingerLiftsTheBoyCoastsAndComesToRest) {
    TouchMovementWorld w;
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    // The finger lifted at 0.12 s. From then on delta holds the movement he coasts on, and his
    // speed falls with each frame until it is 0.
    w.world.runFor(0.17);  // lifted
    ASSERT_TRUE(w.swipe->delta.has_value());
    const float coasting = w.body->getSpeed();
    EXPECT_GT(coasting, 0);
    w.world.step();
    EXPECT_LT(w.body->getSpeed(), coasting);
    w.world.runFor(2);
    EXPECT_EQ(w.body->getSpeed(), 0);
}

TEST(PlayerSwipeMovement, HoldingTheFingerStillAfterASwipeStopsTheBoy) {
    TouchMovementWorld w;
    const double t = w.at(0.02);
    w.world.script().touchDown(t, 0, {360, 540});
    for (int i = 1; i <= 3; ++i) w.world.script().touchMove(t + i / 60.0, 0, {360.0f + 200.0f * static_cast<float>(i), 540});
    float fastest = 0;
    for (int frame = 0; frame < 5; ++frame) {
        w.world.step();
        // The three moves of 200 px are over within a few frames, so the highest speed is kept
        // instead of relying on one particular frame.
        fastest = std::max(fastest, w.body->getSpeed());
    }
    EXPECT_GT(fastest, w.swipe->velocityMinLimit);
    w.world.runFor(0.1);  // finger still down, not moving
    EXPECT_EQ(w.body->getSpeed(), 0);
    EXPECT_FALSE(w.swipe->delta.has_value());  // no coasting while touching
}

TEST(PlayerSwipeMovement, TapsAndSmallWigglesAreNotMovement) {
    TouchMovementWorld w;
    const double t = w.at(0.02);
    w.world.script().tap(t, {960, 540});
    // A touch that wanders 15 pixels (within the press allowance) for 0.1 s.
    w.world.script().touchDown(t + 0.2, 0, {960, 540}).touchMove(t + 0.25, 0, {975, 540}).touchUp(t + 0.3, 0, {975, 540});
    // Long enough for both gestures: the second one lifts 0.32 s in.
    w.world.runFor(0.4);
    EXPECT_TRUE(w.swipe->lastTouches.empty());
    EXPECT_EQ(w.body->getSpeed(), 0);
}

TEST(PlayerSwipeMovement, ASwipeThatStartsOnTheInterfaceLeavesTheBoyAlone) {
    TouchMovementWorld w;
    engine::GameObject* canvasObject = w.world.create("Canvas");
    canvasObject->addComponent<engine::Canvas>();
    w.world.create("EventSystem")->addComponent<engine::EventSystem>();
    engine::GameObject* button = w.world.create("Button", canvasObject);
    button->addComponent<engine::Image>()->rectTransform().setSizeDelta({200, 100});  // centred on the screen
    // One frame runs before the swipe, so the button is in place when the finger lands on it.
    w.world.step();

    // The finger starts on the button and ends far to its right. Where it started decides, so he
    // does not begin to walk once it has left the button.
    w.world.script().swipe(w.at(0.02), kFast, {960, 540}, {1800, 540});
    w.world.runFor(0.3);
    EXPECT_TRUE(w.swipe->lastTouches.empty());
    EXPECT_EQ(w.body->getSpeed(), 0);

    w.world.script().swipe(w.at(0.02), kFast, {100, 200}, {1300, 200});  // beside the button
    w.world.runFor(0.08);
    EXPECT_GT(w.body->getSpeed(), 0);
}

TEST(PlayerSwipeMovement, DisablingInputStopsAtOnceWithoutCoasting) {
    TouchMovementWorld w;
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.17);
    ASSERT_GT(w.body->getSpeed(), 0);
    // The finger has already lifted and he is coasting, so this has to drop the stored delta as
    // well as ignore new touches. It switches the press movement off too.
    w.swipe->setEnableInput(false);
    EXPECT_FALSE(w.press->enableInput);
    w.world.step();
    EXPECT_EQ(w.body->getSpeed(), 0);
    EXPECT_FALSE(w.swipe->delta.has_value());
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.1);
    EXPECT_EQ(w.body->getSpeed(), 0);
}

TEST(PlayerSwipeMovement, AFingerHeldThroughAKnockBackWalksTheBoyAgainWhenItEnds) {
    using Event = game::PlayerAnimation::AnimationEvent;
    TouchMovementWorld w;
    w.swipe->movementSpeed = 1000;  // as in the demo level: 10 px a frame walks him at about 5
    const double t = w.at(0.02);
    w.world.script().touchDown(t, 0, {200, 540});
    // The 90 moves last 1.5 s, longer than all the frames run below, so the finger is down and
    // moving at every check.
    for (int i = 1; i <= 90; ++i) w.world.script().touchMove(t + i / 60.0, 0, {200.0f + 10.0f * static_cast<float>(i), 540});
    w.world.runFor(0.3);
    ASSERT_GT(w.body->getSpeed(), w.swipe->velocityMinLimit);

    // The event is handed to the boy directly, so no animator has to play the knock-back.
    w.boy->onAnimationEvent(Event::pushbackStart);
    w.world.step();
    EXPECT_EQ(w.body->getSpeed(), 0);  // knocked back: the finger does not steer him
    w.world.runFor(0.3);
    EXPECT_EQ(w.body->getSpeed(), 0);
    EXPECT_EQ(w.swipe->touchFingerIndex, std::optional<int>(0));  // but it is still his finger

    w.boy->onAnimationEvent(Event::pushbackEnd);
    w.world.runFor(0.2);
    EXPECT_GT(w.body->getSpeed(), w.swipe->velocityMinLimit);
    EXPECT_NEAR(w.body->getAngle(), 90, 1);
}

TEST(PlayerSwipeMovement, AMovementTokenSwitchesItOffUntilReturned) {
    TouchMovementWorld w;
    // The token is kept because enableMovement() needs it to lift this very block.
    const int32_t token = w.boy->disableMovement(w.boy);
    EXPECT_FALSE(w.swipe->enabled());
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.1);
    EXPECT_EQ(w.body->getSpeed(), 0);

    w.boy->enableMovement(token);
    // Only 0.1 s has run while the first swipe lifts at 0.12 s, so the second one starts 0.05 s
    // from now, after that lift.
    w.world.script().swipe(w.at(0.05), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.12);
    EXPECT_GT(w.body->getSpeed(), 0);
}

// This swipe takes 0.2 s, so the finger is still down when the token is taken: he has to stop
// although it keeps moving.
TEST(PlayerSwipeMovement, ATokenTakenMidSwipeStopsTheBoy) {
    TouchMovementWorld w;
    w.world.script().swipe(w.at(0.02), 0.2, {160, 540}, {1760, 540});
    w.world.runFor(0.1);
    ASSERT_GT(w.body->getSpeed(), 0);
    w.boy->disableMovement(w.boy);
    w.world.step();
    EXPECT_EQ(w.body->getSpeed(), 0);
}

// The screens are about 1.78 and 2.17 times as wide as they are high, and only the wider one
// doubles vertical motion: 100 / 1080 is about 0.093 on the first and 0.185 on the second.
TEST(PlayerSwipeMovement, TallScreensCountVerticalMotionTwice) {
    // The same 100-pixel vertical move on 1920 x 1080 and on 2340 x 1080.
    float lengths[2] = {};
    const int widths[2] = {1920, 2340};
    for (int i = 0; i < 2; ++i) {
        // A fresh world each round, so the single entry checked below comes from this round's
        // move.
        TouchMovementWorld w;
        engine::Screen::setSize(widths[i], 1080);
        const double t = w.at(0.02);
        w.world.script().screenSize(t, widths[i], 1080);
        w.world.script().touchDown(t, 0, {900, 300}).touchMove(t + 0.02, 0, {900, 400});
        w.world.runFor(0.05);
        ASSERT_EQ(w.swipe->lastTouches.size(), 1u);
        lengths[i] = w.swipe->lastTouches.back().position.magnitude();
    }
    EXPECT_NEAR(lengths[0], 100.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(lengths[1], 2 * lengths[0], 1e-5f);
}

TEST(PlayerSwipeMovement, AZeroScreenSizeGivesFiniteMovement) {
    // A backend that reports a zero-sized screen must not turn touches into NaN headings.
    TouchMovementWorld w;
    w.world.script().screenSize(w.at(0.01), 0, 0);
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.2);
    // The list may be empty, which is fine as well; the speed and angle are checked in either
    // case.
    for (const auto& entry : w.swipe->lastTouches) EXPECT_TRUE(std::isfinite(entry.position.x) && std::isfinite(entry.position.y));
    EXPECT_TRUE(std::isfinite(w.body->getSpeed()));
    EXPECT_TRUE(std::isfinite(w.body->getAngle()));
}

TEST(PlayerSwipeMovement, RepeatedSwipeVectorsKeepOneEntryAndTheListStaysShort) {
    TouchMovementWorld w;
    const double t = w.at(0.02);
    // 30 pixels a frame, the same vector every frame.
    w.world.script().swipe(t, 0.5, {100, 540}, {1000, 540});
    // (The first frame may carry a part-frame step: that one is a different vector.)
    w.world.runFor(0.2);
    // 900 px in 0.5 s is 30 frames of 30 px. A repeated vector only renews the time of the last
    // entry, so five frames later the count is the same but the time is newer.
    const size_t entries = w.swipe->lastTouches.size();
    EXPECT_LE(entries, 2u);
    const float lastTime = w.swipe->lastTouches.back().time;
    w.world.step(5);
    EXPECT_EQ(w.swipe->lastTouches.size(), entries);
    EXPECT_GT(w.swipe->lastTouches.back().time, lastTime);

    // A swipe that speeds up every frame gives a new entry each frame, never more than ten.
    TouchMovementWorld v;
    const double s = v.at(0.02);
    v.world.script().touchDown(s, 0, {100, 540});
    float x = 100;
    for (int i = 1; i <= 20; ++i) {
        // The steps grow from 28 px to 85 px, so no two of the 20 vectors are equal and the list
        // would reach 20 entries without its limit.
        x += 25 + 3 * i;
        v.world.script().touchMove(s + i / 60.0, 0, {x, 540});
    }
    v.world.runFor(0.4);
    EXPECT_EQ(v.swipe->lastTouches.size(), game::PlayerSwipeMovement::kMaxLastTouches);
}

TEST(PlayerSwipeMovement, FingerAboveTheHorizonGivesNoSwipe) {
    TouchMovementWorld w;
    // The swipe runs along the middle of the screen, at y 540, so with this tilt every point of it
    // lies above the horizon.
    w.aim(engine::Quaternion::euler(-30, 0, 0));  // looking up at the sky
    w.world.script().swipe(w.at(0.02), kFast, {360, 540}, {1560, 540});
    w.world.runFor(0.2);
    EXPECT_TRUE(w.swipe->lastTouches.empty());
    EXPECT_EQ(w.body->getSpeed(), 0);
}

TEST(PlayerSwipeMovement, NoTouchAndNoMouseIsReported) {
    TouchMovementWorld w;
    // Reports neither touch nor mouse, the one case in which nothing can steer him.
    w.world.script().devices(w.at(0.01), false, false);
    w.world.runFor(0.05);
    bool reported = false;
    for (const auto& line : w.world.log().messages()) {
        // Looks for the wording itself, so changing the message means changing it here too.
        if (line.text.find("No touch or mouse input available") != std::string::npos) reported = true;
    }
    EXPECT_TRUE(reported);
}

TEST(PlayerSwipeMovement, TheMouseStandsInWithoutTouches) {
    TouchMovementWorld w;
    const double t = w.at(0.02);
    // Touch is reported as missing and the mouse as present; holding button 0 then acts as the
    // finger.
    w.world.script().devices(t, false, true).mouseDown(t, 0, {360, 540});
    for (int i = 1; i <= 5; ++i) w.world.script().mouseMove(t + i / 60.0, {360.0f + 200.0f * static_cast<float>(i), 540});
    // The drag goes on until about 0.1 s, so the checks fall while the mouse is still moving.
    w.world.runFor(0.08);
    EXPECT_GT(w.body->getSpeed(), 0);
    EXPECT_NEAR(w.body->getAngle(), 90, 1);
}

}  // namespace
