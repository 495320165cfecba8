/*
 * Supplies a pair of floats as a plain value type with no cached state, so x and y can be written
 * directly at any time. The compound operators inside the struct do the arithmetic, and the free
 * operators at the end take one operand by value and run the compound form on that copy. Lengths
 * all start from sqrMagnitude: its square root feeds normalized, distance and moveTowards, while
 * clampMagnitude and project work on the square and take a root late or not at all.
 */
#pragma once
// 2D vector of floats: touch positions, screen points, interface layout.
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Vectors shorter than this normalise to zero.
    static constexpr float normalizeEpsilon = 1e-5f;

    // Returns a reference, so v[1] = 3 writes y. The range check is an assert and disappears under
    // NDEBUG; any index other than 0 then lands on y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2 && "Vector2 index must be 0 or 1");
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2 && "Vector2 index must be 0 or 1");
        return i == 0 ? x : y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    // Works per component and is not a dot product: {2, 3} times {4, 5} gives {8, 15}.
    constexpr Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
    constexpr Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // The scalar comes by value, so v /= v.x divides both components by the old x. Zero is not
    // tested for; IEEE division then gives infinity, or NaN for a zero component.
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Exact component comparison.
    constexpr bool operator==(const Vector2&) const = default;

    // Enough for comparing lengths, as long as the limit is squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // {3, 4} has length 5 and gives {0.6, 0.8}. A NaN length fails the comparison and so also ends
    // up as zero.
    Vector2 normalized() const {
        const float m = magnitude();
        return m > normalizeEpsilon ? Vector2{x / m, y / m} : zero();
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }

    static constexpr float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float distance(const Vector2& a, const Vector2& b) {
        return Vector2{a.x - b.x, a.y - b.y}.magnitude();
    }
    // t outside 0..1 extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector2 lerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
        return lerpUnclamped(a, b, mathf::clamp01(t));
    }
    // From {0, 0} to {3, 4} with a step of 1, dist is 5, k is 0.2 and the result is {0.6, 0.8}. A
    // negative step moves away from the target.
    static Vector2 moveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const Vector2 delta{target.x - current.x, target.y - current.y};
        const float dist = delta.magnitude();
        // Returning target itself makes repeated calls arrive exactly, without rounding error or
        // overshoot. Equal points also leave here, which keeps zero out of the division below.
        if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta)) return target;
        const float k = maxDistanceDelta / dist;
        return {current.x + delta.x * k, current.y + delta.y * k};
    }
    static constexpr Vector2 scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Chosen per component, so the result may equal neither input: {1, 5} and {3, 2} give {1, 2}.
    static constexpr Vector2 min(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 max(const Vector2& a, const Vector2& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // maxLength must not be negative, because squaring it hides the sign. {6, 8} limited to 5
    // compares 100 with 25, then scales by 5 / 10 to {3, 4}.
    static Vector2 clampMagnitude(const Vector2& v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        const float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k};
    }
    // Component of `v` along `onNormal` (zero when onNormal is zero).
    static Vector2 project(const Vector2& v, const Vector2& onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        if (sqr < 1e-15f) return zero();
        // Dividing by the squared length means onNormal need not be a unit vector: {3, 4} on {2,
        // 0} gives k = 6 / 4 = 1.5 and the result {3, 0}.
        const float k = dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k};
    }
    // Counter-clockwise perpendicular (rotated by +90 degrees).
    static constexpr Vector2 perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Unsigned angle between the two vectors in degrees, 0..180 (0 when either is zero).
    static float angle(const Vector2& from, const Vector2& to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the quotient slightly past 1 for parallel vectors, and std::acos
        // returns NaN outside -1..1.
        const float c = mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(c) * mathf::rad2Deg;
    }
    // Angle in degrees, positive when `to` lies counter-clockwise of `from` (-180..180).
    static float signedAngle(const Vector2& from, const Vector2& to) {
        // The sign comes from the 2D cross product: {1, 0} to {0, 1} gives 1 * 1 - 0 * 0 = 1,
        // hence +90. For parallel vectors it is 0, and mathf::sign(0) decides the outcome.
        return angle(from, to) * mathf::sign(from.x * to.y - from.y * to.x);
    }
};

constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
constexpr Vector2 operator*(Vector2 a, const Vector2& b) { return a *= b; }
constexpr Vector2 operator/(Vector2 a, const Vector2& b) { return a /= b; }
constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }

}  // namespace engine
