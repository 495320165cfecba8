#pragma once
// Infinite plane: the points p with dot(normal, p) + distance == 0. The normal is unit length and
// points to the plane's positive side.
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class Plane {
public:
    constexpr Plane() = default;
    // Plane with the given normal (normalised here) through `point`.
    Plane(const Vector3& normal, const Vector3& point)
        : normal_(normal.normalized()), distance_(-Vector3::dot(normal_, point)) {}
    // Plane with the given normal (normalised here) and distance term.
    Plane(const Vector3& normal, float distance) : normal_(normal.normalized()), distance_(distance) {}
    // Plane through three points; the normal is normalize(cross(b - a, c - a)).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : Plane(Vector3::cross(b - a, c - a), a) {}

    const Vector3& normal() const { return normal_; }
    float distance() const { return distance_; }

    // Signed distance: positive on the side the normal points to.
    float getDistanceToPoint(const Vector3& point) const { return Vector3::dot(normal_, point) + distance_; }
    // True when the point is on the positive side.
    bool getSide(const Vector3& point) const { return getDistanceToPoint(point) > 0.0f; }
    bool sameSide(const Vector3& a, const Vector3& b) const {
        const float da = getDistanceToPoint(a), db = getDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    Vector3 closestPointOnPlane(const Vector3& point) const {
        return point - normal_ * getDistanceToPoint(point);
    }
    // The same plane facing the other way.
    Plane flipped() const { return Plane{-normal_, -distance_}; }

    // Distance along the ray to the plane in `enter`. False when the ray is parallel to the plane
    // (enter = 0) or the plane is behind the origin (enter = the negative distance along the ray).
    // A ray starting on the plane hits it at 0.
    bool raycast(const Ray& ray, float& enter) const;

private:
    Vector3 normal_ = Vector3::up();
    float distance_ = 0.0f;
};

}  // namespace engine
