#pragma once
// Unit quaternion rotations in the left-handed, y-up world. Angles are in degrees.
// A positive angle about +y turns forward (+z) towards right (+x).
#include <cmath>

#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Exact component comparison (q and -q differ here; see approximatelyEqual).
    constexpr bool operator==(const Quaternion&) const = default;

    // Rotation by zDeg about z, then xDeg about x, then yDeg about y: euler == qy * qx * qz.
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(const Vector3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Angles that euler() turns back into this rotation, each in 0..360.
    Vector3 eulerAngles() const;

    // Rotation of `degrees` about `axis` (identity when axis is zero).
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // Angle in 0..360 and unit axis; identity answers 0 about +x.
    void toAngleAxis(float& degrees, Vector3& axis) const;

    // Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as it
    // can be. Zero forward answers identity; forward parallel to up picks the shortest turn.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation that turns direction `from` into direction `to`.
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);

    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Inverse rotation (conjugate over squared length); identity for a zero quaternion.
    static Quaternion inverse(const Quaternion& q);
    Quaternion inverse() const { return inverse(*this); }
    // Angle in degrees (0..180) of the rotation that takes a to b.
    static float angle(const Quaternion& a, const Quaternion& b);
    // True when a and b are the same rotation (q and -q included) within maxDegrees.
    static bool approximatelyEqual(const Quaternion& a, const Quaternion& b, float maxDegrees = 0.01f);

    // Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Component interpolation along the shorter arc, normalised; t clamped to 0..1.
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns `from` towards `to` by at most maxDegrees, never past `to`.
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // Unit-length copy; identity when the length is (nearly) zero.
    Quaternion normalized() const;
    static Quaternion normalize(const Quaternion& q) { return q.normalized(); }
    bool isFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
    }
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q is expected to be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v' = v + w*t + cross(q.xyz, t) with t = 2*cross(q.xyz, v).
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty),
            v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }

}  // namespace engine
