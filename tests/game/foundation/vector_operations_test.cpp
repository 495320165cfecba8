/*
 * Checks the vector helpers at exact values, mostly at the edges where a plain formula would go
 * astray: mixed signs, ignored height, a segment of no length, rounding ties, values too big for
 * an int, and NaN or infinity. The tests share nothing but one constant.
 */
#include "game/foundation/vector_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Quaternion;
using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

TEST(VectorOperations, BiggestComponentComparesWithSigns) {
    EXPECT_EQ(game::biggestComponent({-10, 2, 1}), 2.0f);
    EXPECT_EQ(game::biggestComponent({-3, -2, -5}), -2.0f);
    EXPECT_EQ(game::biggestComponent({1, 2, 7}), 7.0f);
    EXPECT_EQ(game::biggestComponent({9, 2, 7}), 9.0f);
}

TEST(VectorOperations, XzDistanceIgnoresHeight) {
    // Only x and z count: differences of 3 and 4 give 5, while the 150 units of height are left
    // out.
    EXPECT_EQ(game::xzDistance({0, 100, 0}, {3, -50, 4}), 5.0f);
    EXPECT_EQ(game::xzDistance({1, 0, 1}, {1, 9, 1}), 0.0f);
}

TEST(VectorOperations, ClosestPointProgress) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    struct Case {
        Vector3 point;
        float progress;
    };
    // Progress is the projection onto the segment, clamped: x = 2.5 gives 25 / 100 = 0.25, x = -5
    // gives 0 and x = 25 gives 1.
    const Case cases[] = {
        {{5, 3, 0}, 0.5f}, {{2.5f, 0, -4}, 0.25f}, {{-5, 1, 0}, 0.0f},
        {{25, 0, 0}, 1.0f}, {{10.0001f, 7, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::closestPointProgress(c.point, a, b), c.progress) << c.point.x;
    }
    // A segment of no length: its start.
    EXPECT_EQ(game::closestPointProgress({3, 4, 5}, {1, 1, 1}, {1, 1, 1}), 0.0f);
    // Values too big to square give no NaN.
    EXPECT_EQ(game::closestPointProgress({inf, 0, 0}, a, {1e30f, 0, 0}), 0.0f);
}

TEST(VectorOperations, RoundSendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(game::round({0.5f, 1.5f, -2.5f}), Vector3Int(0, 2, -2));
    EXPECT_EQ(game::round({2.4f, -0.6f, 3.5f}), Vector3Int(2, -1, 4));
    // Out-of-range values stop at the int limits and NaN becomes 0.
    EXPECT_EQ(game::round({1e20f, -1e20f, std::nanf("")}), Vector3Int(INT_MAX, INT_MIN, 0));
}

TEST(VectorOperations, IsValid) {
    EXPECT_TRUE(game::isValid(0.0f));
    EXPECT_TRUE(game::isValid(-1e38f));
    EXPECT_FALSE(game::isValid(std::nanf("")));
    EXPECT_FALSE(game::isValid(inf));
    EXPECT_FALSE(game::isValid(-inf));

    EXPECT_TRUE(game::isValid(Vector3{1, 2, 3}));
    EXPECT_FALSE(game::isValid(Vector3{1, 2, inf}));
    EXPECT_FALSE(game::isValid(Vector3{std::nanf(""), 2, 3}));
    EXPECT_FALSE(game::isValid(Vector3{1, -inf, 3}));

    EXPECT_TRUE(game::isValid(Quaternion::identity()));
    EXPECT_FALSE(game::isValid(Quaternion{0, 0, 0, std::nanf("")}));
    EXPECT_FALSE(game::isValid(Quaternion{inf, 0, 0, 1}));
}

}  // namespace
