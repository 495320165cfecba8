#pragma once
// Half-line from an origin along a unit direction: touches turned into world rays, line-of-sight tests.
#include "engine/math/vector3.h"

namespace engine {

class Ray {
public:
    constexpr Ray() = default;
    // The direction is normalised here (a zero direction stays zero).
    Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

    const Vector3& origin() const { return origin_; }
    const Vector3& direction() const { return direction_; }
    void setOrigin(const Vector3& origin) { origin_ = origin; }
    void setDirection(const Vector3& direction) { direction_ = direction.normalized(); }

    // The point `distance` units along the ray.
    Vector3 getPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_ = Vector3::forward();
};

}  // namespace engine
