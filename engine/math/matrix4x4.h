#pragma once
// 4x4 float matrix, column-major (m[column * 4 + row]) as OpenGL takes it. Vectors are columns:
// a * b applies b first. Projections map the left-handed view space (camera looks along +z,
// +x right, +y up) to OpenGL clip space with depth -1 (near) .. 1 (far).
#include <cassert>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

    static constexpr Matrix4x4 identity() { return {}; }
    static constexpr Matrix4x4 zero() {
        Matrix4x4 z;
        for (float& v : z.m) v = 0.0f;
        return z;
    }
    // From columns.
    static constexpr Matrix4x4 fromColumns(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
        Matrix4x4 r;
        r.setColumn(0, c0);
        r.setColumn(1, c1);
        r.setColumn(2, c2);
        r.setColumn(3, c3);
        return r;
    }

    constexpr float& operator()(int row, int column) {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4 && "Matrix4x4 row and column must be 0..3");
        return m[column * 4 + row];
    }
    constexpr float operator()(int row, int column) const {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4 && "Matrix4x4 row and column must be 0..3");
        return m[column * 4 + row];
    }
    constexpr Vector4 getColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
    constexpr Vector4 getRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
    constexpr void setColumn(int i, const Vector4& c) {
        (*this)(0, i) = c.x; (*this)(1, i) = c.y; (*this)(2, i) = c.z; (*this)(3, i) = c.w;
    }
    constexpr void setRow(int i, const Vector4& r) {
        (*this)(i, 0) = r.x; (*this)(i, 1) = r.y; (*this)(i, 2) = r.z; (*this)(i, 3) = r.w;
    }
    // Translation part of an affine matrix.
    constexpr Vector3 getPosition() const { return {m[12], m[13], m[14]}; }

    // Exact element comparison.
    constexpr bool operator==(const Matrix4x4&) const = default;

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 translate(const Vector3& position) { return trs(position, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 rotate(const Quaternion& rotation) { return trs(Vector3::zero(), rotation, Vector3::one()); }
    static Matrix4x4 scale(const Vector3& scale) { return trs(Vector3::zero(), Quaternion::identity(), scale); }

    // General inverse; a singular matrix answers zero().
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Full projective transform of a point, divided by the resulting w (w == 0 leaves it undivided).
    Vector3 multiplyPoint(const Vector3& p) const;
    // Affine transform of a point (the bottom row is taken as 0 0 0 1): faster, for TRS matrices.
    Vector3 multiplyPoint3x4(const Vector3& p) const;
    // Direction: rotation and scale only, no translation.
    Vector3 multiplyVector(const Vector3& v) const;

    // Perspective projection with vertical field of view in degrees.
    static Matrix4x4 perspective(float fovDeg, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World-to-view matrix of a camera at `eye` looking at `target`: the inverse of
    // trs(eye, Quaternion::lookRotation(target - eye, up), one).
    static Matrix4x4 lookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up());
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

}  // namespace engine
