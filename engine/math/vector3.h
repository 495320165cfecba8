/*
 * Supplies a float triple as a plain value type for positions, directions and scales. Compound
 * operators do the arithmetic and the free operators at the end apply them to a copied operand.
 * The geometric helpers build on dot, cross and sqrMagnitude: projectOnPlane subtracts what
 * project returns, and signedAngle takes its size from angle and its sign from cross. The formulas
 * themselves know nothing of handedness; that lies in how the axes are read.
 */
#pragma once
// 3D vector of floats. The world is left-handed: +x right, +y up, +z forward.
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Leaving out z puts the point in the z = 0 plane. The constructor is not explicit, so a
    // braced {x, y} also converts.
    constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    // Explicit, so that a 2D value does not become a 3D one unnoticed; xy() goes back and drops z.
    constexpr explicit Vector3(const Vector2& v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // Vectors shorter than this normalise to zero.
    static constexpr float normalizeEpsilon = 1e-5f;

    // Under NDEBUG the assert is gone and any index other than 0 or 1 reaches z.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3 && "Vector3 index must be 0, 1 or 2");
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3 && "Vector3 index must be 0, 1 or 2");
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr Vector2 xy() const { return {x, y}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
    constexpr Vector3& operator/=(const Vector3& o) { x /= o.x; y /= o.y; z /= o.z; return *this; }
    // Because s is a copy, v *= v.x scales all three components by the old x; a reference would
    // see x change after the first product.
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    // Exact component comparison.
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // {2, 3, 6} has length 7 and gives {2/7, 3/7, 6/7}. The threshold also keeps a zero length out
    // of the division.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > normalizeEpsilon ? Vector3{x / m, y / m, z / m} : zero();
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual formula; in this left-handed world cross(right, up) == forward.
    static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vector3& a, const Vector3& b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    // Works per component with t unrestricted: 0 gives a, and values below 0 or above 1 run past
    // the ends of the segment.
    static constexpr Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
        return lerpUnclamped(a, b, mathf::clamp01(t));
    }
    // From the origin to {2, 3, 6} with a step of 3.5, dist is 7, k is 0.5 and the result is {1,
    // 1.5, 3}.
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        const Vector3 delta{target.x - current.x, target.y - current.y, target.z - current.z};
        const float dist = delta.magnitude();
        // Handing back target exactly lets callers detect arrival with ==, which compares without
        // tolerance.
        if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta)) return target;
        const float k = maxDistanceDelta / dist;
        return {current.x + delta.x * k, current.y + delta.y * k, current.z + delta.z * k};
    }
    static constexpr Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Paired with max, this gives the opposite corners of the axis-aligned box around two points.
    static constexpr Vector3 min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Vectors within the limit come back bit for bit, with no square root taken. {0, 6, 8} limited
    // to 5 is scaled by 5 / 10 to {0, 3, 4}. maxLength must not be negative.
    static Vector3 clampMagnitude(const Vector3& v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        const float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k, v.z * k};
    }
    // Component of `v` along `onNormal` (zero when onNormal is zero).
    static Vector3 project(const Vector3& v, const Vector3& onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        // Compares a squared length, so the cut-off is a length of about 3.2e-8, far below
        // normalizeEpsilon.
        if (sqr < 1e-15f) return zero();
        const float k = dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    // `v` with its component along `planeNormal` removed.
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        // planeNormal may have any length, as project divides it out. For a zero normal project
        // returns zero and `v` comes back unchanged.
        const Vector3 p = project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Mirror of `direction` off a surface with the given unit normal.
    static constexpr Vector3 reflect(const Vector3& direction, const Vector3& normal) {
        // The normal's length is not divided out, which is why it must be a unit vector. {1, -1,
        // 0} off {0, 1, 0} gives k = 2 and the result {1, 1, 0}. Negating the normal changes
        // nothing, since k flips with it.
        const float k = -2.0f * dot(normal, direction);
        return {direction.x + normal.x * k, direction.y + normal.y * k, direction.z + normal.z * k};
    }
    // Unsigned angle between the two vectors in degrees, 0..180 (0 when either is zero).
    static float angle(const Vector3& from, const Vector3& to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Keeps rounding from taking the cosine outside -1..1, where std::acos returns NaN.
        const float c = mathf::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(c) * mathf::rad2Deg;
    }
    // Angle in degrees, signed by the rotation sense about `axis`: positive when turning
    // `from` towards `to` is a positive rotation about axis (signedAngle(forward, right, up) == 90).
    static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Only the sign of the dot product is used, so `axis` need not be a unit vector. The size
        // is the full angle between the vectors, not the angle seen along `axis`. In the example
        // above, cross(forward, right) is up, so the dot product is 1.
        return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
    }
};

constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
constexpr Vector3 operator*(Vector3 a, const Vector3& b) { return a *= b; }
constexpr Vector3 operator/(Vector3 a, const Vector3& b) { return a /= b; }
constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }

}  // namespace engine
