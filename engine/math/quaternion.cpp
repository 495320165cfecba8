/*
 * Converts rotations between Euler angles, axis and angle, directions and quaternions, and
 * measures and blends them. Directions are first made into three orthonormal axes, which fromBasis
 * reads as a matrix; a lookRotation without a usable up vector goes through fromToRotation
 * instead. Zero axes, directions and quaternions give the identity, so that no division by zero
 * spreads NaN. The trigonometry runs in double and is narrowed to float at the end. Because q and
 * -q are the same rotation, the angle and blend functions each deal with the sign themselves.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps degrees into 0..360, turning -0 and values that round to 360 into 0.
float wrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line. A
    // tiny negative such as -1e-9 becomes a double just under 360 that rounds to 360 as a float,
    // which is why the upper end is tested after the cast.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

// Quaternion of the rotation matrix with columns right, up, forward (an orthonormal basis).
Quaternion fromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Each branch takes the square root for one component and divides by a multiple of it to get
    // the other three. The tests choose a component that is well away from zero, which keeps the
    // division accurate. The identity has trace 3, so s = 0.25 and qw = 1. Half a turn about y has
    // trace -1 and m11 = 1, so the third branch gets s = 4 and qy = 1.
    if (trace > 0.0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        qw = 0.25 / s;
        qx = (m21 - m12) * s;
        qy = (m02 - m20) * s;
        qz = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    // Normalising removes the small error left by a basis that is only orthonormal to float
    // precision.
    return Quaternion{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                      static_cast<float>(qw)}
        .normalized();
}

}  // namespace

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // qy * qx * qz written out, in double so round trips stay tight.
    const double hx = xDeg * kDeg2Rad * 0.5, hy = yDeg * kDeg2Rad * 0.5, hz = zDeg * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qyx = qy * qx = (cy*sx, sy*cx, -sy*sx, cy*cx)
    const double ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
    // (qyx) * qz with qz = (0, 0, sz, cz)
    return {static_cast<float>(ax * cz + ay * sz),
            static_cast<float>(ay * cz - ax * sz),
            static_cast<float>(aw * sz + az * cz),
            static_cast<float>(aw * cz - az * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix formulas below hold only for a unit quaternion.
    const Quaternion q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Rotation matrix entries needed for R = Ry * Rx * Rz.
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);  // == -sin(x)
    // This root is never negative, so x comes out between -90 and 90 before wrapping. The angles
    // may therefore differ from those given to euler() while meaning the same rotation: (100, 0,
    // 0) comes back as (80, 180, 180).
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex, ey, ez;
    ex = std::atan2(-m12, cosX);
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z is taken as 0.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        // The whole turn goes into y. With x = 90, for example, y = 30 and z = 10 come back as y =
        // 20 and z = 0.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {wrapDegrees(ex * kRad2Deg), wrapDegrees(ey * kRad2Deg), wrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // A zero axis stays zero when normalised and would give a quaternion that is not unit length.
    if (n == Vector3::zero()) return identity();
    const double half = degrees * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const double sinHalf = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // sinHalf is never negative, so the half angle lies in 0..180 and a negative w gives an angle
    // above 180.
    degrees = static_cast<float>(2.0 * std::atan2(sinHalf, double(q.w)) * kRad2Deg);
    // With almost no vector part the axis is undefined. The angle is reset too, since w = -1 would
    // otherwise report 360 for what is no rotation.
    if (sinHalf < 1e-7) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    axis = Vector3{static_cast<float>(q.x / sinHalf), static_cast<float>(q.y / sinHalf),
                   static_cast<float>(q.z / sinHalf)};
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // The cross product order gives +x for up = +y and forward = +z; swapping it would mirror the
    // basis. `up` need not be unit length or perpendicular to `forward`.
    const Vector3 r = Vector3::cross(up, f).normalized();
    if (r == Vector3::zero()) return fromToRotation(Vector3::forward(), f);
    // f and r are already perpendicular unit vectors, so u needs no normalising.
    const Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    // Near half a turn both the cross product and 1 + d go to zero, so the general formula below
    // has no axis left to use.
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        // The first cross product vanishes when `from` lies along x; the up vector cannot be
        // parallel to it as well.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the ratio of the
    // half angle's sine and cosine, so normalising is enough and no trigonometry is needed.
    // Turning +z to +x gives (0, 1, 0, 1), which becomes 90 degrees about +y.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::inverse(const Quaternion& q) {
    const float sqr = dot(q, q);
    if (sqr < 1e-30f) return identity();
    // Dividing by the squared length keeps q * inverse(q) the identity for other lengths too: w =
    // 2 inverts to w = 0.5.
    const float k = 1.0f / sqr;
    return {-q.x * k, -q.y * k, -q.z * k, q.w * k};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation's half angle, via atan2 so that tiny angles stay accurate.
    const Quaternion d = inverse(a.normalized()) * b.normalized();
    const double sinHalf = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // abs() treats q and -q alike and keeps the result in 0..180: w = -1 gives 0, not 360.
    return static_cast<float>(2.0 * std::atan2(sinHalf, std::abs(double(d.w))) * kRad2Deg);
}

bool Quaternion::approximatelyEqual(const Quaternion& a, const Quaternion& b, float maxDegrees) {
    return angle(a, b) <= maxDegrees;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion qa = a.normalized();
    Quaternion qb = b.normalized();
    double c = dot(qa, qb);
    // A negative dot means the two lie more than 90 degrees apart as 4D vectors. Negating one
    // keeps its rotation but makes the blend take the shorter arc.
    if (c < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        c = -c;
    }
    double wa, wb;
    if (c > 0.9995) {
        // Nearly the same rotation: sin(theta) is too small to divide by; lerp is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        // c is between 0 and 0.9995 here, so theta is about 1.8 to 90 degrees and s cannot be
        // zero.
        const double theta = std::acos(c);
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{static_cast<float>(wa * qa.x + wb * qb.x), static_cast<float>(wa * qa.y + wb * qb.y),
                      static_cast<float>(wa * qa.z + wb * qb.z), static_cast<float>(wa * qa.w + wb * qb.w)}
        .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::lerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // The sign flip picks the shorter arc. Unlike slerpUnclamped, the inputs are not normalised
    // first, so a longer quaternion pulls the result more strongly.
    const float sb = dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float ta = 1.0f - t, tb = t * sb;
    return Quaternion{a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb}
        .normalized();
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float total = angle(from, to);
    // Equal rotations would divide by zero below.
    if (total == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees makes t negative
    // and turns away from `to`.
    const float t = maxDegrees / total;
    // Returning `to` itself makes repeated steps end exactly on it.
    if (t >= 1.0f) return to;
    return slerpUnclamped(from, to, t);
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(dot(*this, *this));
    // Written as a negated test so that a NaN length also gives the identity.
    if (!(m > 1e-15f)) return identity();
    return {x / m, y / m, z / m, w / m};
}

}  // namespace engine
