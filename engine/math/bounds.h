#pragma once
// Axis-aligned box from a centre and half extents: mesh, renderer and collider bounds, local
// post-process volumes, culling.
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& centerValue, const Vector3& size) : center(centerValue), extents(size * 0.5f) {}
    static constexpr Bounds fromExtents(const Vector3& centerValue, const Vector3& halfSize) {
        return {centerValue, halfSize * 2.0f};
    }
    static constexpr Bounds fromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    // Grows the box just enough to hold the point (or the other box).
    void encapsulate(const Vector3& point);
    void encapsulate(const Bounds& other);
    void expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

    // Faces included.
    bool contains(const Vector3& point) const;
    bool intersects(const Bounds& other) const;
    // Squared distance from the point to the box (0 inside).
    float sqrDistance(const Vector3& point) const;
    Vector3 closestPoint(const Vector3& point) const;
    // The world-aligned box around this box's eight corners after `matrix`.
    Bounds transformed(const Matrix4x4& matrix) const;

    constexpr bool operator==(const Bounds&) const = default;

    // Content writes a box as {"center", "extents"}.
    template <typename F>
    static void declareFields(F& f) {
        f.field("center", &Bounds::center).field("extents", &Bounds::extents);
    }
};

}  // namespace engine
