/*
 * Plays a scripted finger into a TouchMovementWorld and checks how a held press takes over from
 * the swipe, steers the boy and lets go again. Each test first holds the finger at the screen's
 * centre, then moves it or changes the game's state and reads press and body. The hand-over
 * depends on shouldSwitchToPressMovement, so tests that need it set the flag before the finger
 * goes down. Touches are queued with times from w.at() and take effect once frames run.
 */
#include "game/player/player_dpad_movement.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "touch_movement_world.h"

using player_test::TouchMovementWorld;

namespace {

// A finger put down at the centre of the screen and held there for `hold` seconds.
void holdAtCentre(TouchMovementWorld& w, double hold) {
    w.world.script().touchDown(w.at(0.02), 0, {960, 540});
    w.world.runFor(hold);
}

// The hand-over takes time: after 0.15 s the press is not in use yet, after 0.3 s it is.
TEST(PlayerDPadMovement, AHeldPressHandsOverAndWalksTowardTheFinger) {
    TouchMovementWorld w;
    w.swipe->shouldSwitchToPressMovement = true;
    holdAtCentre(w, 0.15);
    EXPECT_FALSE(w.press->movementUsed);
    w.world.runFor(0.15);
    ASSERT_TRUE(w.press->movementUsed);

    // 400 px to the right of the centre: 400 / 1920 is about 0.208, which leaves about 0.158 once
    // the zone's 0.05 is taken off.
    w.world.script().touchMove(w.at(0.01), 0, {1360, 540});
    w.world.runFor(0.1);
    EXPECT_NEAR(w.body->getAngle(), 90, 1);
    // 400 px of 1920 less the centre zone.
    EXPECT_NEAR(w.press->previousMovement.distance, 400.0f / 1920.0f - 0.05f, 1e-4f);
    EXPECT_GT(w.body->getSpeed(), 0.1f);

    w.world.script().touchUp(w.at(0.01), 0, {1360, 540});
    w.world.runFor(0.05);
    EXPECT_FALSE(w.press->movementUsed);
    EXPECT_TRUE(w.press->previousPoints.empty());
    EXPECT_EQ(w.body->getSpeed(), 0);
}

TEST(PlayerDPadMovement, WithoutTheHandOverFlagAHeldPressStaysWithTheSwipe) {
    TouchMovementWorld w;
    holdAtCentre(w, 0.5);
    EXPECT_FALSE(w.press->movementUsed);
    EXPECT_EQ(w.body->getSpeed(), 0);
}

// As shares of the width, 8 px is about 0.004 and 40 px about 0.021, both under the zone's 0.05,
// so the distance stays exactly 0.
TEST(PlayerDPadMovement, AFingerNearTheCentreCountsAsOnIt) {
    TouchMovementWorld w;
    holdAtCentre(w, 0.05);
    w.world.script().touchMove(w.at(0.01), 0, {968, 540});  // 8 px off
    w.world.runFor(0.05);
    EXPECT_EQ(w.press->previousMovement.distance, 0);
    w.world.script().touchMove(w.at(0.01), 0, {1000, 540});  // 40 px: inside the centre zone still
    w.world.runFor(0.05);
    EXPECT_EQ(w.press->previousMovement.distance, 0);
}

TEST(PlayerDPadMovement, BackInTheCentreZoneTheBoyKeepsAGentleWalk) {
    TouchMovementWorld w;
    w.swipe->shouldSwitchToPressMovement = true;
    holdAtCentre(w, 0.3);
    w.world.script().touchMove(w.at(0.01), 0, {1700, 540});
    w.world.runFor(0.05);
    ASSERT_GT(w.press->previousMovement.distance, w.press->minumumMovement);
    // Only 5 px from the centre. A finger that had never left the zone would give 0, but after a
    // real movement the distance drops no lower than minumumMovement.
    w.world.script().touchMove(w.at(0.01), 0, {965, 540});
    w.world.runFor(0.05);
    EXPECT_FLOAT_EQ(w.press->previousMovement.distance, w.press->minumumMovement);
    EXPECT_NEAR(w.body->getAngle(), 90, 1);  // the last direction
}

// The hand-over flag is not set here, so the arrow depends on the time the finger is down and not
// on the press being in use.
TEST(PlayerDPadMovement, TheArrowShowsOnlyAfterTheFingerHasBeenDownAWhile) {
    TouchMovementWorld w;
    holdAtCentre(w, 0.3);
    EXPECT_FALSE(w.press->arrowShown());
    w.world.runFor(0.3);
    EXPECT_TRUE(w.press->arrowShown());
    EXPECT_TRUE(w.press->onSceneChangeStarted());
    EXPECT_FALSE(w.press->arrowShown());
    w.world.runFor(0.2);
    EXPECT_FALSE(w.press->arrowShown());  // stays hidden after a scene change begins
}

TEST(PlayerDPadMovement, AMovementTokenStopsAPressInUse) {
    TouchMovementWorld w;
    w.swipe->shouldSwitchToPressMovement = true;
    holdAtCentre(w, 0.3);
    w.world.script().touchMove(w.at(0.01), 0, {1600, 540});
    w.world.runFor(0.1);
    ASSERT_TRUE(w.press->movementUsed);
    ASSERT_GT(w.body->getSpeed(), 0);

    w.boy->disableMovement(w.boy);
    w.world.runFor(0.1);  // the finger is still down and away from the centre
    EXPECT_FALSE(w.press->movementUsed);
    EXPECT_EQ(w.body->getSpeed(), 0);
}

TEST(PlayerDPadMovement, APausedGameReadsNoJoystick) {
    TouchMovementWorld w;
    holdAtCentre(w, 0.05);
    engine::setTimeScale(0);
    w.world.script().touchMove(w.at(0.01), 0, {1600, 540});
    w.world.runFor(0.1);
    EXPECT_EQ(w.press->previousMovement.distance, 0);
    // The time scale is not part of w, so it is put back for the tests that follow. The check
    // above is an EXPECT, which carries on after a failure; an ASSERT would return before this
    // line.
    engine::setTimeScale(1);
}

TEST(PlayerDPadMovement, ResetEndsThePress) {
    TouchMovementWorld w;
    w.swipe->shouldSwitchToPressMovement = true;
    holdAtCentre(w, 0.3);
    ASSERT_TRUE(w.press->movementUsed);
    // No frame runs between this and the checks, so the reset has to clear the press at once.
    w.swipe->resetInput(true);
    EXPECT_FALSE(w.press->movementUsed);
    EXPECT_TRUE(w.press->previousPoints.empty());
    EXPECT_EQ(w.press->previousMovement.distance, 0);
}

TEST(PlayerDPadMovement, TheBoysResetMovementMakesThePressForgetItsFinger) {
    TouchMovementWorld w;
    w.swipe->shouldSwitchToPressMovement = true;
    holdAtCentre(w, 0.3);
    w.world.script().touchMove(w.at(0.01), 0, {1360, 540});
    w.world.runFor(0.1);
    ASSERT_TRUE(w.press->movementUsed);
    ASSERT_GT(w.body->getSpeed(), 0.1f);

    w.boy->resetMovement();
    EXPECT_FALSE(w.press->touchFingerIndex.has_value());
    EXPECT_FALSE(w.press->movementUsed);
    // The finger stays down and keeps moving, but neither scheme follows it any more: the press
    // takes no new centre from it and the boy stays where he stopped.
    for (int i = 1; i <= 20; ++i) w.world.script().touchMove(w.at(i / 60.0), 0, {1360.0f + 10.0f * static_cast<float>(i), 540});
    // The 20 moves take 20 / 60, about 0.33 s, so all of them are played before the checks.
    w.world.runFor(0.4);
    EXPECT_TRUE(w.press->previousPoints.empty());
    EXPECT_FALSE(w.press->touchFingerIndex.has_value());
    EXPECT_EQ(w.body->getSpeed(), 0);
}

}  // namespace
