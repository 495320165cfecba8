/*
 * Pins down the scalar math functions at the points where implementations tend to differ: ties,
 * wrap-around, clamping, equal ends and values that do not fit an int. Exact comparison is used
 * where the result must be hit precisely, and a tolerant one where rounding may show. Tables of
 * cases stream their input into the failure message, so a failing row can be told from its
 * neighbours.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Mathf, RoundHalfToEvenSendsHalvesToTheEvenNeighbour) {
    struct Case { float in; float out; };
    // The last value is 2^23 + 1, where floats have no fraction bits left. Computing floor(x +
    // 0.5) there would tie and round to 8388610, so large values must come through unchanged.
    const Case cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},  {-0.5f, 0.0f},
                          {-1.5f, -2.0f}, {-2.5f, -2.0f}, {0.49f, 0.0f},  {0.51f, 1.0f}, {-0.51f, -1.0f},
                          {7.0f, 7.0f},  {-7.0f, -7.0f}, {8388609.0f, 8388609.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(mathf::roundHalfToEven(c.in), c.out) << c.in;
        EXPECT_EQ(mathf::roundHalfToEvenToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    // Converting an out-of-range float to int is undefined behaviour in C++, so the limits must be
    // handled before the cast. NaN has no nearest limit and gives 0.
    EXPECT_EQ(mathf::roundHalfToEvenToInt(1e20f), INT_MAX);
    EXPECT_EQ(mathf::roundHalfToEvenToInt(-1e20f), INT_MIN);
    EXPECT_EQ(mathf::floorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(mathf::ceilToInt(mathf::infinity), INT_MAX);
    EXPECT_EQ(mathf::floorToInt(-1.25f), -2);
    EXPECT_EQ(mathf::ceilToInt(-1.25f), -1);
}

TEST(Mathf, DeltaAngleIsTheShortSignedTurnInHalfOpenRange) {
    struct Case { float from; float to; float delta; };
    // The range is (-180, 180], so half a turn comes out positive from either side: 0 to -180
    // gives 180. Longer turns lose whole circles first: 190 - 360 = -170 and 540 - 360 = 180.
    const Case cases[] = {{0, 90, 90},    {0, 180, 180},  {0, -180, 180},   {10, 350, -20}, {350, 10, 20},
                          {0, 540, 180},  {0, 190, -170}, {-720, 30, 30},   {45, 45, 0},    {0, 181, -179}};
    for (const Case& c : cases) EXPECT_NEAR(mathf::deltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(Mathf, InverseLerpIsZeroWhenEndsAreEqualAndClampedOtherwise) {
    EXPECT_EQ(mathf::inverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    // Equal ends give 0 even for a value away from them, where the plain formula would divide 7 by
    // zero.
    EXPECT_EQ(mathf::inverseLerp(3.0f, 3.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(mathf::inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // Descending ends work too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(mathf::inverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_EQ(mathf::inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(mathf::inverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
}

TEST(Mathf, LerpClampsAndLerpUnclampedExtrapolates) {
    EXPECT_EQ(mathf::lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(mathf::lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(mathf::lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(mathf::lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(mathf::clamp(5, 0, 3), 3);
    EXPECT_EQ(mathf::clamp01(-0.5f), 0.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(mathf::repeat(7.5f, 3.0f), 1.5f);
    // A negative input wraps up into the range, -1 + 3 = 2, where std::fmod would keep the sign
    // and return -1.
    EXPECT_FLOAT_EQ(mathf::repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_EQ(mathf::repeat(5.0f, 0.0f), 0.0f);  // no NaN for a zero length
    EXPECT_FLOAT_EQ(mathf::pingPong(1.0f, 2.0f), 1.0f);
    // With length 2 the full cycle is 4, so 3 is on the way back: 4 - 3 = 1. Likewise 4.5 has
    // begun a second cycle at 0.5.
    EXPECT_FLOAT_EQ(mathf::pingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(mathf::pingPong(4.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(mathf::pingPong(-0.5f, 2.0f), 0.5f);
}

TEST(Mathf, MoveTowardsStopsOnTheTarget) {
    EXPECT_EQ(mathf::moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(mathf::moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(mathf::moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Angles go the short way round and land exactly on the target.
    EXPECT_FLOAT_EQ(mathf::moveTowardsAngle(350.0f, 20.0f, 10.0f), 360.0f);
    // The short turn is 30 degrees, less than the step of 45, so the target is returned as given:
    // 20, not the equivalent 380. A partial step, as above, is not wrapped and may reach 360.
    EXPECT_EQ(mathf::moveTowardsAngle(350.0f, 20.0f, 45.0f), 20.0f);
    EXPECT_FLOAT_EQ(mathf::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(Mathf, ApproximatelyUsesRelativeTolerance) {
    EXPECT_TRUE(mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(mathf::approximately(1.0f, 1.0001f));
    // The allowed gap grows with the operands: 0.5 passes at a million, though 0.0001 fails near
    // 1. Around zero a relative gap would shrink to nothing, so a small absolute one still
    // applies.
    EXPECT_TRUE(mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(mathf::approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(mathf::approximately(0.0f, 1e-7f));
    EXPECT_FALSE(mathf::approximately(0.0f, 1e-5f));
}

TEST(Mathf, SignSmoothStepAndFiniteness) {
    EXPECT_EQ(mathf::sign(0.0f), 1.0f);
    EXPECT_EQ(mathf::sign(-0.1f), -1.0f);
    EXPECT_EQ(mathf::smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The cubic 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(mathf::smoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_EQ(mathf::smoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_TRUE(mathf::isFinite(1.0f));
    EXPECT_FALSE(mathf::isFinite(mathf::infinity));
    EXPECT_FALSE(mathf::isFinite(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(180.0f * mathf::deg2Rad, mathf::pi);
    EXPECT_FLOAT_EQ(mathf::pi * mathf::rad2Deg, 180.0f);
}

}  // namespace
}  // namespace engine
