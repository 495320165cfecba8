/*
 * Supplies four floats as a plain value type in which w is treated like the other components.
 * Lengths, dot products, interpolation and division all include it, so code that uses w as a
 * homogeneous coordinate must handle it before asking for a 3D length or position. Compound
 * operators do the arithmetic, the free operators at the end apply them to a copied operand, and
 * the length-based methods all go through sqrMagnitude.
 */
#pragma once
// 4D vector of floats: homogeneous points, matrix rows and columns, packed shader values.
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    // With the default w = 0 the result is a homogeneous direction, which translation leaves
    // alone; a point needs w = 1 passed in. Explicit, so the choice is not made by an unnoticed
    // conversion.
    constexpr explicit Vector4(const Vector3& v, float wValue = 0.0f) : x(v.x), y(v.y), z(v.z), w(wValue) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Vectors shorter than this normalise to zero.
    static constexpr float normalizeEpsilon = 1e-5f;

    // Tests x, y and z in turn and falls through to w, which is also where an invalid index ends
    // up under NDEBUG.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4 && "Vector4 index must be 0..3");
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4 && "Vector4 index must be 0..3");
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Drops w without dividing by it; a projected point has to be divided by its w first.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(const Vector4& o) { x *= o.x; y *= o.y; z *= o.z; w *= o.w; return *this; }
    constexpr Vector4& operator/=(const Vector4& o) { x /= o.x; y /= o.y; z /= o.z; w /= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    // Since s is a copy, v /= v.w is a full perspective divide: {2, 4, 6, 2} becomes {1, 2, 3, 1}.
    // By reference, w could not be shared this way with the component being written.
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    // Exact component comparison.
    constexpr bool operator==(const Vector4&) const = default;

    // w counts towards the length: {1, 2, 2, 0} has length 3, but {1, 2, 2, 4} has length 5.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Divides w as well, so {2, 4, 4, 8} with length 10 becomes {0.2, 0.4, 0.4, 0.8}. For a 3D
    // direction, normalise xyz() instead.
    Vector4 normalized() const {
        const float m = magnitude();
        return m > normalizeEpsilon ? Vector4{x / m, y / m, z / m, w / m} : zero();
    }
    // One infinite or NaN component is enough to return false.
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
    }

    static constexpr float dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float distance(const Vector4& a, const Vector4& b) {
        return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}.magnitude();
    }
    // w is interpolated along with the rest, and t outside 0..1 extrapolates.
    static constexpr Vector4 lerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 lerp(const Vector4& a, const Vector4& b, float t) {
        return lerpUnclamped(a, b, mathf::clamp01(t));
    }
    // The step is measured in four dimensions, so a difference in w uses up part of it. From zero
    // to {1, 2, 2, 4} with a step of 2.5, dist is 5, k is 0.5 and the result is {0.5, 1, 1, 2}.
    static Vector4 moveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        const Vector4 delta{target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w};
        const float dist = delta.magnitude();
        // Snaps to target when it is within reach and also catches equal vectors, for which the
        // division below would be by zero.
        if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta)) return target;
        const float k = maxDistanceDelta / dist;
        return {current.x + delta.x * k, current.y + delta.y * k, current.z + delta.z * k, current.w + delta.w * k};
    }
    static constexpr Vector4 scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Compares each component on its own, so the result can mix parts of both inputs.
    static constexpr Vector4 min(const Vector4& a, const Vector4& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
    // Scales all four components by the same factor, so the direction is kept. maxLength must not
    // be negative, since only its square is compared.
    static Vector4 clampMagnitude(const Vector4& v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        const float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k, v.z * k, v.w * k};
    }
    // Component of `v` along `onNormal` (zero when onNormal is zero).
    static Vector4 project(const Vector4& v, const Vector4& onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        // Also protects the division below; the limit applies to the squared length.
        if (sqr < 1e-15f) return zero();
        const float k = dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k, onNormal.w * k};
    }
    // Unsigned angle between the two vectors in degrees, 0..180 (0 when either is zero).
    static float angle(const Vector4& from, const Vector4& to) {
        // One square root of the product gives the product of both lengths, so neither input has
        // to be normalised.
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Parallel vectors can give a quotient a little over 1 through rounding, for which
        // std::acos would return NaN.
        const float c = mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(c) * mathf::rad2Deg;
    }
};

// The left operand is a copy, so a + b leaves both inputs unchanged.
constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
constexpr Vector4 operator*(Vector4 a, const Vector4& b) { return a *= b; }
constexpr Vector4 operator/(Vector4 a, const Vector4& b) { return a /= b; }
constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }

}  // namespace engine
