#include "engine/math/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math_test_helpers.h"

namespace engine {
namespace {

using mathtest::near;

constexpr float kFrame = 1.0f / 60.0f;

TEST(SmoothDamp, ApproachesTheTargetWithoutOvershootAndArrives) {
    for (float smoothTime : {0.05f, 0.3f, 1.0f}) {
        float value = 0.0f, velocity = 0.0f, previous = 0.0f;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            value = mathf::smoothDamp(value, 10.0f, velocity, smoothTime, mathf::infinity, kFrame);
            ASSERT_LE(value, 10.0f) << "overshoot at frame " << frame << " smoothTime " << smoothTime;
            ASSERT_GE(value, previous) << "moved backwards at frame " << frame;
            previous = value;
        }
        EXPECT_NEAR(value, 10.0f, 1e-3f) << smoothTime;
    }
}

TEST(SmoothDamp, ApproachFromAboveAndWithALongFrame) {
    float value = 5.0f, velocity = 0.0f;
    // One huge step must land next to the target (the decay approximation leaves ~1e-3), not past it.
    value = mathf::smoothDamp(value, -5.0f, velocity, 0.1f, mathf::infinity, 10.0f);
    EXPECT_GE(value, -5.0f);
    EXPECT_NEAR(value, -5.0f, 1e-2f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(SmoothDamp, MomentumTowardsTheTargetStopsOnIt) {
    // Rushing at the target would carry the spring past it; it stops there instead.
    float velocity = 100.0f;
    EXPECT_EQ(mathf::smoothDamp(0.0f, 1.0f, velocity, 0.3f, mathf::infinity, kFrame), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -100.0f;
    EXPECT_EQ(mathf::smoothDamp(0.0f, -1.0f, velocity, 0.3f, mathf::infinity, kFrame), -1.0f);
    EXPECT_EQ(velocity, 0.0f);

    Vector3 velocity3{0, 0, 100};
    EXPECT_EQ(mathf::smoothDamp(Vector3::zero(), Vector3::forward(), velocity3, 0.3f, mathf::infinity, kFrame),
              Vector3::forward());
    EXPECT_EQ(velocity3, Vector3::zero());
    Vector2 velocity2{-100, 0};
    EXPECT_EQ(mathf::smoothDamp(Vector2::zero(), Vector2::left(), velocity2, 0.3f, mathf::infinity, kFrame),
              Vector2::left());
}

TEST(SmoothDamp, TinyOrZeroSmoothTimeDoesNotDivideByZero) {
    for (float smoothTime : {0.0f, 1e-12f, -1.0f}) {
        float velocity = 0.0f;
        const float value = mathf::smoothDamp(0.0f, 3.0f, velocity, smoothTime, mathf::infinity, kFrame);
        EXPECT_TRUE(std::isfinite(value)) << smoothTime;
        EXPECT_TRUE(std::isfinite(velocity)) << smoothTime;
        EXPECT_LE(value, 3.0f);
        EXPECT_NEAR(value, 3.0f, 1e-3f);
    }
}

TEST(SmoothDamp, ZeroDeltaTimeChangesNothing) {
    float velocity = 2.5f;
    EXPECT_EQ(mathf::smoothDamp(1.0f, 4.0f, velocity, 0.3f, mathf::infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.5f);
    // Already on the target while paused: no 0/0 velocity.
    velocity = 0.0f;
    EXPECT_EQ(mathf::smoothDamp(4.0f, 4.0f, velocity, 0.3f, mathf::infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);
    Vector3 v3;
    EXPECT_EQ(mathf::smoothDamp(Vector3::one(), Vector3::one(), v3, 0.3f, mathf::infinity, 0.0f), Vector3::one());
    EXPECT_TRUE(v3.isFinite());
}

TEST(SmoothDamp, MaxSpeedLimitsTheSpeed) {
    float value = 0.0f, velocity = 0.0f;
    const float maxSpeed = 2.0f;
    for (int frame = 0; frame < 60; ++frame) {
        const float before = value;
        value = mathf::smoothDamp(value, 100.0f, velocity, 0.5f, maxSpeed, kFrame);
        EXPECT_LE((value - before) / kFrame, maxSpeed * 1.01f) << frame;
    }
    EXPECT_GT(value, 1.0f);  // it still moves
}

TEST(SmoothDamp, AngleTakesTheShortWayRound) {
    float angle = 350.0f, velocity = 0.0f;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        const float before = angle;
        angle = mathf::smoothDampAngle(angle, 10.0f, velocity, 0.2f, mathf::infinity, kFrame);
        ASSERT_GE(angle, before) << "turned the long way at frame " << frame;
        ASSERT_LE(angle, 370.0f);
    }
    EXPECT_NEAR(mathf::deltaAngle(angle, 10.0f), 0.0f, 1e-2f);
}

// The target is first moved to within 180 degrees of the current angle (a whole number of turns
// away), then the plain smoothing runs: the same step, the same velocity, no wrap of the result.
TEST(SmoothDamp, AngleMovesTheTargetToWithinHalfATurn) {
    struct Case {
        float current, target, movedTarget;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 370.0f},    // across 360 upwards
        {10.0f, 350.0f, -10.0f},    // across 0 downwards
        {725.0f, 0.0f, 720.0f},     // current several turns up
        {-170.0f, 170.0f, -190.0f}, // negative angles
        {0.0f, 180.0f, 180.0f},     // exactly half a turn: the positive way
        {0.0f, 540.0f, 180.0f},
        {90.0f, 1170.0f, 90.0f},    // three turns away is already there
        {30.0f, 100.0f, 100.0f},    // near targets are left alone
    };
    for (const Case& c : cases) {
        float angleVelocity = 12.0f, plainVelocity = 12.0f;
        const float angle = mathf::smoothDampAngle(c.current, c.target, angleVelocity, 0.3f, mathf::infinity, kFrame);
        const float plain = mathf::smoothDamp(c.current, c.movedTarget, plainVelocity, 0.3f, mathf::infinity, kFrame);
        EXPECT_NEAR(angle, plain, 1e-3f) << c.current << " -> " << c.target;
        EXPECT_NEAR(angleVelocity, plainVelocity, 1e-2f) << c.current << " -> " << c.target;

        // Left to settle, it ends on the moved target, not on the authored number.
        float velocity = 0.0f, settled = c.current;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            settled = mathf::smoothDampAngle(settled, c.target, velocity, 0.3f, mathf::infinity, kFrame);
        }
        EXPECT_NEAR(settled, c.movedTarget, 1e-2f) << c.current << " -> " << c.target;
    }
}

TEST(SmoothDamp, VectorsReachTheTargetWithoutPassingIt) {
    const Vector3 target{4, -2, 7};
    Vector3 position{-3, 5, 1}, velocity;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        position = mathf::smoothDamp(position, target, velocity, 0.25f, mathf::infinity, kFrame);
        // Never beyond the target along the approach direction.
        ASSERT_GE(Vector3::dot(position - target, Vector3{-3, 5, 1} - target), -1e-4f) << frame;
    }
    EXPECT_TRUE(near(position, target, 1e-3f));

    Vector2 p2{0, 0}, v2;
    for (int frame = 0; frame < 60 * 10; ++frame) p2 = mathf::smoothDamp(p2, Vector2{3, 4}, v2, 0.25f, mathf::infinity, kFrame);
    EXPECT_TRUE(near(p2, Vector2{3, 4}, 1e-3f));

    // Tiny smooth time, one frame: on the target, finite velocity.
    Vector3 fastVelocity;
    EXPECT_TRUE(near(mathf::smoothDamp(Vector3::zero(), target, fastVelocity, 0.0f, mathf::infinity, kFrame), target, 1e-3f));
    EXPECT_TRUE(fastVelocity.isFinite());
}

}  // namespace
}  // namespace engine
