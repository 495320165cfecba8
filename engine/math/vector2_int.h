/*
 * Does exact integer arithmetic on a pair, with toVector2 leading to the float type and the three
 * rounding factories leading back. Sums, products and sqrMagnitude stay in int and must fit its
 * range, while magnitude and distance return float. The binary operators copy one operand and
 * apply the compound form to it.
 */
#pragma once
// 2D vector of ints: grid cells, pixel sizes, rounded screen positions.
#include <cassert>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // Without the assert, under NDEBUG, any index other than 0 reaches y.
    constexpr int& operator[](int i) {
        assert(i >= 0 && i < 2 && "Vector2Int index must be 0 or 1");
        return i == 0 ? x : y;
    }
    constexpr int operator[](int i) const {
        assert(i >= 0 && i < 2 && "Vector2Int index must be 0 or 1");
        return i == 0 ? x : y;
    }

    // Neither component may be INT_MIN, whose negation does not fit in an int.
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int& operator+=(const Vector2Int& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2Int& operator-=(const Vector2Int& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2Int& operator*=(const Vector2Int& o) { x *= o.x; y *= o.y; return *this; }
    constexpr Vector2Int& operator*=(int s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2Int&) const = default;

    // A float holds every integer exactly only up to 16777216 (2^24) in size; larger components
    // may be rounded.
    constexpr Vector2 toVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    // The sum must fit in an int, so even a lone component may not exceed 46340.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // The cast turns each product into a float one, so lengths beyond the int range of
    // sqrMagnitude still work: {30000, 40000} gives 50000.
    float magnitude() const { return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y); }

    // Rounding halves to even, like mathf::roundHalfToEvenToInt; out-of-range values saturate.
    static Vector2Int roundToInt(const Vector2& v) {
        return {mathf::roundHalfToEvenToInt(v.x), mathf::roundHalfToEvenToInt(v.y)};
    }
    // Flooring goes towards negative infinity, so -0.5 belongs to cell -1, where a plain cast
    // would give 0 and make the cell around zero twice as wide.
    static Vector2Int floorToInt(const Vector2& v) { return {mathf::floorToInt(v.x), mathf::floorToInt(v.y)}; }
    static Vector2Int ceilToInt(const Vector2& v) { return {mathf::ceilToInt(v.x), mathf::ceilToInt(v.y)}; }

    // The subtraction happens in int before the length is taken in float, so the differences must
    // fit in an int.
    static float distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }
    // Together with max this gives the corners of the rectangle two cells span: {4, 1} and {2, 3}
    // give {2, 1} and {4, 3}.
    static constexpr Vector2Int min(const Vector2Int& a, const Vector2Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int max(const Vector2Int& a, const Vector2Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }

    // As friends defined inside the struct, these are found only when an operand is a Vector2Int.
    friend constexpr Vector2Int operator+(Vector2Int a, const Vector2Int& b) { return a += b; }
    friend constexpr Vector2Int operator-(Vector2Int a, const Vector2Int& b) { return a -= b; }
    friend constexpr Vector2Int operator*(Vector2Int a, const Vector2Int& b) { return a *= b; }
    friend constexpr Vector2Int operator*(Vector2Int a, int s) { return a *= s; }
    friend constexpr Vector2Int operator*(int s, Vector2Int a) { return a *= s; }
};

}  // namespace engine
