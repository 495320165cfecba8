// StateChangeAnimation: moving an object to one of its stored placements.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/foundation/state_change_animation.h"
#include "tests/game/foundation/animation_test_support.h"

using animation_tests::AnimationWorld;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A door below a hinge, with two stored states. The world comes first because the objects are
// created in it, and the parent comes before the door that hangs from it.
struct Rig {
    AnimationWorld world;
    engine::GameObject* parent = world.create("Hinge");
    engine::GameObject* door = world.create("Door", parent);
    game::StateChangeAnimation* animation = door->addComponent<game::StateChangeAnimation>();

    Rig() {
        // The hinge is moved and turned so that local and world values differ. A mix-up of the two
        // spaces would then show in the checks.
        parent->transform().setPositionAndRotation({10, 0, 0}, Quaternion::euler(0, 90, 0));
        animation->duration = 1.0f;
        animation->curve = animation_tests::linearCurve();
        animation->states = {{{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
                             {{2, 4, 0}, Quaternion::euler(0, 0, 90), {3, 3, 3}}};
        // One step lets the component start before a test uses it.
        world.step();
    }
};

}  // namespace

// No step follows the call, so the placement has to be applied within the call itself.
TEST(StateChangeAnimation, PerformImmediatelyAppliesAllThreeAtOnce) {
    Rig rig;
    rig.animation->performImmediately(1);
    const engine::Transform& t = rig.door->transform();
    EXPECT_EQ(t.localPosition(), Vector3(2, 4, 0));  // local position ...
    EXPECT_TRUE(Quaternion::approximatelyEqual(t.rotation(), Quaternion::euler(0, 0, 90)));  // ... world rotation
    EXPECT_EQ(t.localScale(), Vector3(3, 3, 3));
}

TEST(StateChangeAnimation, MovesFromWhereItIsAndEndsExactlyOnTheState) {
    Rig rig;
    // The move starts from wherever the door is, so it is first put on a known state.
    rig.animation->performImmediately(0);
    rig.animation->perform(1);
    // Four steps are half of the one second duration, and the curve is linear. The values are
    // therefore midway: x = 1, y = 2, scale 1 + 0.5 * 2 = 2 and a turn of 45 degrees.
    rig.world.step(4);
    const engine::Transform& t = rig.door->transform();
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
    EXPECT_TRUE(Quaternion::approximatelyEqual(t.rotation(), Quaternion::euler(0, 0, 45), 0.05f));
    rig.world.step(5);
    EXPECT_FALSE(rig.animation->state.has_value());
    // Compared exactly, so the end must be the stored state and not an interpolated value close to
    // it.
    EXPECT_EQ(t.localPosition(), Vector3(2, 4, 0));
    EXPECT_EQ(t.localScale(), Vector3(3, 3, 3));
}

TEST(StateChangeAnimation, AnIndexOutsideTheStatesIsLoggedAndMovesNothing) {
    Rig rig;
    rig.animation->performImmediately(0);
    // Indices start at 0, so 2 is the first one past the end. Neither bad call throws or begins a
    // move.
    rig.animation->perform(2);
    rig.animation->performImmediately(-1);
    EXPECT_FALSE(rig.animation->state.has_value());
    EXPECT_EQ(rig.door->transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(rig.world.log().contains("StateChangeAnimation has no state 2 (it has 2)"));
    EXPECT_TRUE(rig.world.log().contains("StateChangeAnimation has no state -1 (it has 2)"));
}

TEST(StateChangeAnimation, RoutineMovesOnItsOwnUntilItEnds) {
    Rig rig;
    engine::RoutineHandle run = rig.animation->startRoutine(rig.animation->performRoutine(1));
    // The routine keeps its own progress and leaves the state field empty, unlike perform().
    EXPECT_FALSE(rig.animation->state.has_value());
    rig.world.step(8);
    // After eight steps it has not yet finished, and the ninth step ends it.
    EXPECT_TRUE(rig.world.engine().routines().isRunning(run));
    rig.world.step();
    EXPECT_FALSE(rig.world.engine().routines().isRunning(run));
    EXPECT_EQ(rig.door->transform().localScale(), Vector3(3, 3, 3));
}
