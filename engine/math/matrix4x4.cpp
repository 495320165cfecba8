/*
 * Builds, combines and inverts 4x4 matrices that are stored column by column and multiply column
 * vectors, so a * b applies b first. determinant and inverse share one cofactor computation. The
 * projection and view builders agree that positive view-space z lies in front of the camera, and
 * multiplyPoint performs the divide by w that a perspective matrix needs.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The products below form a pure rotation only for a unit quaternion; any other length would
    // add scale.
    const Quaternion q = rotation.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Each column is a rotated axis times its scale, so scale applies first, then rotation, then
    // translation. A 90 degree turn about z with scale.x = 2 makes this column (0, 2, 0).
    r.setColumn(0, Vector4{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f} * scale.x);
    r.setColumn(1, Vector4{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f} * scale.y);
    r.setColumn(2, Vector4{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f} * scale.z);
    r.setColumn(3, Vector4{position, 1.0f});
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b, accumulated outside the operands so that either may also
            // be the assignment target.
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            r(row, column) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row) r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) r(row, column) = (*this)(column, row);
    return r;
}

namespace {

// Cofactor expansion by 2x2 sub-determinants of the top and bottom row pairs, in double.
struct Cofactors {
    // Cofactors already arranged as the inverse in the matrix's own element order, but not yet
    // divided by det, so inverse can test det first.
    double inv[16];
    double det;
};

Cofactors cofactors(const float* f) {
    double a[16];
    // Widening to double reduces the precision lost when the differences below nearly cancel.
    for (int i = 0; i < 16; ++i) a[i] = f[i];
    // a is column-major; the algorithm is symmetric under transposition, so treat it as rows.
    const double s0 = a[0] * a[5] - a[4] * a[1];
    const double s1 = a[0] * a[6] - a[4] * a[2];
    const double s2 = a[0] * a[7] - a[4] * a[3];
    const double s3 = a[1] * a[6] - a[5] * a[2];
    const double s4 = a[1] * a[7] - a[5] * a[3];
    const double s5 = a[2] * a[7] - a[6] * a[3];
    // The s terms use elements 0 to 7 and the c terms 8 to 15. Each s pairs with the c whose index
    // completes 5, because together they cover all four positions: s0 uses 0 and 1, c5 uses 2 and
    // 3.
    const double c5 = a[10] * a[15] - a[14] * a[11];
    const double c4 = a[9] * a[15] - a[13] * a[11];
    const double c3 = a[9] * a[14] - a[13] * a[10];
    const double c2 = a[8] * a[15] - a[12] * a[11];
    const double c1 = a[8] * a[14] - a[12] * a[10];
    const double c0 = a[8] * a[13] - a[12] * a[9];
    Cofactors r{};
    r.det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    double* b = r.inv;
    // Each entry combines three 2x2 determinants into a signed 3x3 one. For diagonal 2, 3, 4, 5,
    // c5 is 20, this entry is 60 and det is 120, giving 0.5 after division.
    b[0] = a[5] * c5 - a[6] * c4 + a[7] * c3;
    b[1] = -a[1] * c5 + a[2] * c4 - a[3] * c3;
    b[2] = a[13] * s5 - a[14] * s4 + a[15] * s3;
    b[3] = -a[9] * s5 + a[10] * s4 - a[11] * s3;
    b[4] = -a[4] * c5 + a[6] * c2 - a[7] * c1;
    b[5] = a[0] * c5 - a[2] * c2 + a[3] * c1;
    b[6] = -a[12] * s5 + a[14] * s2 - a[15] * s1;
    b[7] = a[8] * s5 - a[10] * s2 + a[11] * s1;
    b[8] = a[4] * c4 - a[5] * c2 + a[7] * c0;
    b[9] = -a[0] * c4 + a[1] * c2 - a[3] * c0;
    b[10] = a[12] * s4 - a[13] * s2 + a[15] * s0;
    b[11] = -a[8] * s4 + a[9] * s2 - a[11] * s0;
    b[12] = -a[4] * c3 + a[5] * c1 - a[6] * c0;
    b[13] = a[0] * c3 - a[1] * c1 + a[2] * c0;
    b[14] = -a[12] * s3 + a[13] * s1 - a[14] * s0;
    b[15] = a[8] * s3 - a[9] * s1 + a[10] * s0;
    return r;
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(cofactors(m).det); }

Matrix4x4 Matrix4x4::inverse() const {
    const Cofactors c = cofactors(m);
    // A zero matrix signals that no inverse exists. Only an exact zero or non-finite determinant
    // is refused, so nearly singular input still yields very large entries.
    if (c.det == 0.0 || !std::isfinite(c.det)) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(c.inv[i] / c.det);
    return r;
}

Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const {
    const Vector4 h = (*this) * Vector4{p, 1.0f};
    // A zero w has no finite point to divide down to, so the undivided xyz is returned.
    if (h.w == 0.0f) return h.xyz();
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// Skips the bottom row and the divide, so it matches multiplyPoint only when that row is 0, 0, 0,
// 1.
Vector3 Matrix4x4::multiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as suits directions; rotation and scale still apply.
Vector3 Matrix4x4::multiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
            m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::perspective(float fovDeg, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a wider view gives a smaller
    // factor.
    const float f = 1.0f / std::tan(fovDeg * mathf::deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Together with the next entry and the divide by w, this maps the near plane to -1 and the far
    // plane to 1. Planes 1 and 3 give 2 and -3, so z = 3 becomes (6 - 3) / 3 = 1.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;  // w = view-space z (distance in front of the camera)
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    // Entries not set below, including the bottom-right one, come from the default matrix, whereas
    // perspective starts from zero.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    // Shifts the range to be centred on 0: left 0 and right 10 give scale 0.2 and offset -1, so x
    // = 10 maps to 1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    const Quaternion rotation = Quaternion::lookRotation(target - eye, up);
    // Inverse of a rigid transform: rotate back, then undo the move.
    const Vector3 r = rotation * Vector3::right();
    const Vector3 u = rotation * Vector3::up();
    const Vector3 f = rotation * Vector3::forward();
    Matrix4x4 v;
    // Axes written as rows form the transpose, which is the inverse of a rotation; the dot
    // products bring the eye to the origin. With f = (0, 0, 1) and eye z = -5, the origin lands at
    // view z = 5.
    v.setRow(0, Vector4{r, -Vector3::dot(r, eye)});
    v.setRow(1, Vector4{u, -Vector3::dot(u, eye)});
    v.setRow(2, Vector4{f, -Vector3::dot(f, eye)});
    v.setRow(3, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    return v;
}

}  // namespace engine
