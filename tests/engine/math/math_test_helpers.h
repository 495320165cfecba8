/*
 * Gives the math tests readable failure output and tolerant comparisons. The printers sit in the
 * same namespace as the types they print, because GoogleTest finds them by argument-dependent
 * lookup. The comparisons return an AssertionResult, so a test wraps them in EXPECT_TRUE or
 * EXPECT_FALSE, and on failure the message carries both values formatted through those printers.
 */
#pragma once
// Tolerance comparisons and printers for the math types, shared by the math tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }

}  // namespace engine

namespace mathtest {

// The tolerance is absolute and applies per component, not to the distance between the points, so
// tests with larger coordinates pass a wider one. A NaN component makes its <= false and so counts
// as a mismatch.
inline ::testing::AssertionResult near(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 1e-5f) {
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " is not within " << tolerance << " of "
                                         << ::testing::PrintToString(b);
}

inline ::testing::AssertionResult near(const engine::Vector2& a, const engine::Vector2& b, float tolerance = 1e-5f) {
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " is not within " << tolerance << " of "
                                         << ::testing::PrintToString(b);
}

// Alpha is compared as strictly as the colour channels.
inline ::testing::AssertionResult near(const engine::Color& a, const engine::Color& b, float tolerance = 1e-5f) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
        std::abs(a.a - b.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " is not within " << tolerance << " of "
                                         << ::testing::PrintToString(b);
}

// Same rotation (q and -q alike) within maxDegrees.
inline ::testing::AssertionResult sameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                               float maxDegrees = 0.01f) {
    // The angle is in degrees. A NaN angle fails the <= test below and is reported as a
    // difference.
    const float angle = engine::Quaternion::angle(a, b);
    if (angle <= maxDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b)
                                         << " differ by " << angle << " degrees";
}

}  // namespace mathtest
