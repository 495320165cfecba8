/*
 * Does exact integer arithmetic on a triple, with toVector3 leading to floats and the three
 * rounding factories leading back to cells. Arithmetic and sqrMagnitude stay in int and must fit
 * its range; only magnitude and distance work in float. The binary operators are friends that
 * change a copy of one operand through the compound form.
 */
#pragma once
// 3D vector of ints: grid cells and rounded world positions.
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    // z may be left out for cells in the z = 0 layer.
    constexpr Vector3Int(int xValue, int yValue, int zValue = 0) : x(xValue), y(yValue), z(zValue) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    // The returned reference allows writing through an index. Under NDEBUG nothing checks it, and
    // any value other than 0 or 1 reaches z.
    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 3 && "Vector3Int index must be 0, 1 or 2");
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 3 && "Vector3Int index must be 0, 1 or 2");
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // INT_MIN has no positive counterpart in int, so no component may hold it.
    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int& operator+=(const Vector3Int& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3Int& operator-=(const Vector3Int& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3Int& operator*=(const Vector3Int& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
    constexpr Vector3Int& operator*=(int s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3Int&) const = default;

    // Exact for components up to 16777216 in size; beyond that a float cannot hold every integer.
    constexpr Vector3 toVector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // All three squares and their sum must fit in an int: {30000, 30000, 30000} would need
    // 2700000000, more than INT_MAX.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const {
        // Converting before squaring keeps large components from overflowing int: {30000, 30000,
        // 30000} gives about 51961.5.
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        return std::sqrt(fx * fx + fy * fy + fz * fz);
    }

    // Rounding halves to even, like mathf::roundHalfToEvenToInt; out-of-range values saturate.
    static Vector3Int roundToInt(const Vector3& v) {
        // {0.5, 1.5, -2.5} gives {0, 2, -2}: each tie goes to the even neighbour.
        return {mathf::roundHalfToEvenToInt(v.x), mathf::roundHalfToEvenToInt(v.y), mathf::roundHalfToEvenToInt(v.z)};
    }
    static Vector3Int floorToInt(const Vector3& v) {
        // Rounds down for negatives as well, so -0.5 gives -1 and cells keep the same width on
        // both sides of zero.
        return {mathf::floorToInt(v.x), mathf::floorToInt(v.y), mathf::floorToInt(v.z)};
    }
    static Vector3Int ceilToInt(const Vector3& v) {
        // Rounds up, so 1.2 gives 2 and -1.5 gives -1.
        return {mathf::ceilToInt(v.x), mathf::ceilToInt(v.y), mathf::ceilToInt(v.z)};
    }

    // Subtracts in int first, so the differences must fit in an int even though the result is a
    // float.
    static float distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }
    // Taken per component, so with max it yields the lowest and highest cell of the box two cells
    // span.
    static constexpr Vector3Int min(const Vector3Int& a, const Vector3Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Same result as a * b on two vectors; products must fit in an int.
    static constexpr Vector3Int scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    // Being friends inside the struct, these take part in lookup only when an operand is a
    // Vector3Int.
    friend constexpr Vector3Int operator+(Vector3Int a, const Vector3Int& b) { return a += b; }
    friend constexpr Vector3Int operator-(Vector3Int a, const Vector3Int& b) { return a -= b; }
    friend constexpr Vector3Int operator*(Vector3Int a, const Vector3Int& b) { return a *= b; }
    friend constexpr Vector3Int operator*(Vector3Int a, int s) { return a *= s; }
    friend constexpr Vector3Int operator*(int s, Vector3Int a) { return a *= s; }
};

}  // namespace engine
