/*
 * Keeps a local centre and radius, reports each change through shapeChanged, and applies the
 * object's scale only for the world bounds.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void SphereCollider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    // Absolute values keep a mirrored scale from giving a negative extent: radius 0.5 at scale (1,
    // -3, 2) gives 1.5.
    const float r = std::abs(radius_) * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return Bounds::fromExtents(t.transformPoint(center_), Vector3(r, r, r));
}

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace engine
