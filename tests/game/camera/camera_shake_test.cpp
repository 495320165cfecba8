/*
 * Runs a shake on a child object and checks its local height against the curve at chosen times.
 * The height is the amount given to performShake times the curve's value, while x and z stay as
 * they were placed; once the duration is over the height goes back to exactly zero.
 */
#include "game/camera/camera_shake.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "tests/support/test_world.h"

namespace {

using game::CameraShake;

// A shake that rises to its full height half way through and falls back: the curve shapes it.
struct ShakeWorld {
    testing_support::TestWorld world;
    engine::GameObject* rig = world.create("Rig");
    engine::GameObject* child = world.create("Shaker", rig);
    CameraShake* shake = child->addComponent<CameraShake>();

    ShakeWorld() {
        shake->curve = engine::AnimationCurve({engine::Keyframe(0, 0, 4, 4), engine::Keyframe(0.5f, 1, 0, 0),
                                               engine::Keyframe(1, 0, -4, -4)});
        shake->duration = 1;
        // x and z are not zero, so a shake that overwrote them would show.
        child->transform().setLocalPosition({3, 0, -2});
        world.step();
    }
};

TEST(CameraShake, TheCurveShapesTheHeightAndXZAreKept) {
    ShakeWorld w;
    w.shake->performShake(2);
    EXPECT_EQ(w.shake->amount, 2);
    w.world.runFor(0.25);
    // A quarter of the way through, the curve's tangents of 4 and 0 give about 0.75, so the height
    // is near 1.5, well inside the two bounds below.
    const float quarter = w.child->transform().localPosition().y;
    w.world.runFor(0.25);
    const engine::Vector3 peak = w.child->transform().localPosition();
    EXPECT_NEAR(peak.y, 2, 0.1f);  // amount x curve(0.5) = 2 x 1
    EXPECT_GT(quarter, 0.2f);
    EXPECT_LT(quarter, peak.y - 0.2f);
    EXPECT_EQ(peak.x, 3);
    EXPECT_EQ(peak.z, -2);
    w.world.runFor(0.3);
    EXPECT_LT(w.child->transform().localPosition().y, peak.y - 0.2f);  // falling as the curve falls
}

TEST(CameraShake, TheHeightReturnsToZeroWhenDone) {
    ShakeWorld w;
    w.shake->performShake(1.5f);
    w.world.runFor(0.5);
    EXPECT_GT(w.child->transform().localPosition().y, 1);
    // 1.2 seconds in all, past the duration of 1.
    w.world.runFor(0.7);
    EXPECT_FALSE(w.shake->isAnimating());
    EXPECT_EQ(w.child->transform().localPosition(), engine::Vector3(3, 0, -2));
}

}  // namespace
