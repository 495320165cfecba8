/*
 * Checks the float and integer vector types against small results worked out by hand. Each test
 * builds its own values and shares nothing, so the order of the tests does not matter. EXPECT_EQ
 * demands the exact float and suits inputs whose results a float holds exactly; where rounding may
 * creep in, near or a float tolerance takes its place. Inputs without a direction, such as zero or
 * tiny vectors, must give plain zeros rather than NaN.
 */
#include <gtest/gtest.h>

#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3.h"
#include "engine/math/vector3_int.h"
#include "engine/math/vector4.h"
#include "math_test_helpers.h"

namespace engine {
namespace {

using mathtest::near;

TEST(Vector3, ArithmeticIsComponentwise) {
    constexpr Vector3 a{1, 2, 3};
    constexpr Vector3 b{4, -5, 6};
    // Checked while compiling, so the constructor, operator+ and operator== must all stay
    // constexpr or this file no longer builds.
    static_assert(a + b == Vector3{5, -3, 9});
    // The parentheses around a braced vector are needed: the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ(a - b, (Vector3{-3, 7, -3}));
    EXPECT_EQ(a * b, (Vector3{4, -10, 18}));
    EXPECT_EQ(b / a, (Vector3{4, -2.5f, 2}));
    EXPECT_EQ(a * 2.0f, (Vector3{2, 4, 6}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, (Vector3{0.5f, 1, 1.5f}));
    EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
    EXPECT_NE(a, b);
    EXPECT_EQ(Vector3{}, Vector3::zero());
    Vector3 c = a;
    c[1] = 7;
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 7.0f);
    EXPECT_EQ(c[2], 3.0f);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. Swapping the operands would
    // flip every sign.
    EXPECT_EQ(Vector3::cross(Vector3{1, 2, 3}, Vector3{4, 5, 6}), (Vector3{-3, 6, -3}));
    EXPECT_EQ(Vector3::dot(Vector3{1, 2, 3}, Vector3{4, 5, 6}), 32.0f);
}

TEST(Vector3, NormalizedKeepsDirectionAndTinyVectorsBecomeZero) {
    EXPECT_TRUE(near(Vector3{3, 0, 4}.normalized(), Vector3{0.6f, 0, 0.8f}));
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector3(3, 0, 4).sqrMagnitude(), 25.0f);
    // A length of 1e-6 counts as no direction at all, so the result is zero and not the unit
    // vector (1, 0, 0). The 2D and 4D types keep the same rule below.
    EXPECT_EQ((Vector3{1e-6f, 0, 0}.normalized()), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ((Vector2{1e-6f, 0}.normalized()), Vector2::zero());
    EXPECT_EQ((Vector4{0, 1e-6f, 0, 0}.normalized()), Vector4::zero());
    EXPECT_FLOAT_EQ(Vector3::distance(Vector3{1, 1, 1}, Vector3{1, 4, 5}), 5.0f);
}

TEST(Vector3, AnglesAreInDegrees) {
    EXPECT_FLOAT_EQ(Vector3::angle(Vector3::forward(), Vector3::right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::angle(Vector3::forward(), Vector3::back()), 180.0f);
    EXPECT_NEAR(Vector3::angle(Vector3{1, 0, 0}, Vector3{1, 1, 0}), 45.0f, 1e-4f);
    // A zero vector has no direction to measure from; the answer is 0 degrees and not the NaN that
    // dividing by its length would give.
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Turning forward to right is a positive turn about up.
    EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // The 2D version takes no axis: turning from right to up counts as positive, and the reverse
    // as negative.
    EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(Vector3, ProjectionSplitsAVectorIntoAlongAndAcross) {
    const Vector3 v{3, 4, 5};
    const Vector3 n{0, 2, 0};
    // The normal has length 2 on purpose. The dot products are 8 and 4, so the result is n * 8 / 4
    // = (0, 4, 0); code that took n for a unit vector would give (0, 16, 0).
    EXPECT_TRUE(near(Vector3::project(v, n), Vector3{0, 4, 0}));
    EXPECT_TRUE(near(Vector3::projectOnPlane(v, n), Vector3{3, 0, 5}));
    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(near(Vector3::reflect(Vector3{1, -1, 0}, Vector3::up()), Vector3{1, 1, 0}));
}

TEST(Vector3, MoveTowardsLerpAndClampMagnitude) {
    const Vector3 from{0, 0, 0};
    const Vector3 to{0, 0, 10};
    EXPECT_TRUE(near(Vector3::moveTowards(from, to, 4), Vector3{0, 0, 4}));
    EXPECT_EQ(Vector3::moveTowards(from, to, 11), to);  // no overshoot
    // lerp clamps 1.5 to 1 and must land exactly on the end point, while lerpUnclamped carries on
    // to 15.
    EXPECT_EQ(Vector3::lerp(from, to, 1.5f), to);
    EXPECT_EQ(Vector3::lerpUnclamped(from, to, 1.5f), (Vector3{0, 0, 15}));
    // The length is 50, so the vector shrinks by 5 / 50; the next one is only 3 long and must come
    // back unchanged.
    EXPECT_TRUE(near(Vector3::clampMagnitude(Vector3{0, 30, 40}, 5), Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::clampMagnitude(Vector3{0, 3, 0}, 5), (Vector3{0, 3, 0}));
    EXPECT_EQ(Vector3::scale(Vector3{1, 2, 3}, Vector3{2, 3, 4}), (Vector3{2, 6, 12}));
    EXPECT_EQ(Vector3::min(Vector3{1, 5, 3}, Vector3{2, 3, 4}), (Vector3{1, 3, 3}));
    EXPECT_EQ(Vector3::max(Vector3{1, 5, 3}, Vector3{2, 3, 4}), (Vector3{2, 5, 4}));
    EXPECT_TRUE(near(Vector2::moveTowards(Vector2{0, 0}, Vector2{3, 4}, 2.5f), Vector2{1.5f, 2}));
}

TEST(Vector3, FinitenessCheck) {
    EXPECT_TRUE((Vector3{1, 2, 3}.isFinite()));
    EXPECT_FALSE((Vector3{1, mathf::infinity, 3}.isFinite()));
    EXPECT_FALSE((Vector3{std::nanf(""), 0, 0}.isFinite()));
}

TEST(VectorInt, RoundingHalvesToEvenAndConvertsBack) {
    // Ties go to the even neighbour: 0.5 to 0, 1.5 to 2, -2.5 to -2. Rounding halves away from
    // zero would give 1, 2, -3.
    EXPECT_EQ(Vector3Int::roundToInt(Vector3{0.5f, 1.5f, -2.5f}), (Vector3Int{0, 2, -2}));
    // Floor goes down and not towards zero, so -0.5 becomes -1, where a plain cast to int would
    // give 0.
    EXPECT_EQ(Vector3Int::floorToInt(Vector3{0.5f, -0.5f, 2}), (Vector3Int{0, -1, 2}));
    EXPECT_EQ(Vector3Int::ceilToInt(Vector3{0.5f, -0.5f, 2}), (Vector3Int{1, 0, 2}));
    EXPECT_EQ(Vector2Int::roundToInt(Vector2{2.5f, -1.6f}), (Vector2Int{2, -2}));
    EXPECT_EQ((Vector3Int{1, 2, 3}.toVector3()), (Vector3{1, 2, 3}));
    EXPECT_EQ((Vector3Int{1, 2, 3} + Vector3Int{1, 1, 1}) * 2, (Vector3Int{4, 6, 8}));
    EXPECT_FLOAT_EQ(Vector2Int::distance(Vector2Int{0, 0}, Vector2Int{3, 4}), 5.0f);
}

TEST(Vector4, DotLerpAndConversions) {
    const Vector4 v{Vector3{1, 2, 3}, 4};
    EXPECT_EQ(v.w, 4.0f);
    EXPECT_EQ(v.xyz(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector4::dot(v, Vector4::one()), 10.0f);
    EXPECT_EQ(Vector4::lerp(Vector4::zero(), v, 0.5f), (Vector4{0.5f, 1, 1.5f, 2}));
    EXPECT_EQ((Vector3{Vector2{1, 2}, 3}), (Vector3{1, 2, 3}));
    EXPECT_EQ((Vector3{1, 2, 3}.xy()), (Vector2{1, 2}));
}

}  // namespace
}  // namespace engine
