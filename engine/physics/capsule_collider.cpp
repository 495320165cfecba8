/*
 * Describes a capsule to the physics code, as raw local values in shape() and as a placed world
 * box in bounds().
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void CapsuleCollider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // bounds() indexes vectors with this value, so it has to stay within 0..2.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const int axis = direction_;
    // The remainders pick the two other axes: for y (1) they are 2 and 0.
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    const float r = std::abs(radius_) * across;
    // Half the straight part: height 2 and radius 0.5 at scale 1 leave 0.5. Zero means a sphere.
    const float halfSegment = std::max(0.0f, std::abs(height_ * scale[axis]) * 0.5f - r);
    Vector3 local;
    local[axis] = halfSegment;
    const Vector3 offset = t.rotation() * local;
    // A capsule is a sphere swept along a segment, so each axis gets the rotated segment's reach
    // plus r.
    return Bounds::fromExtents(t.transformPoint(center_), Vector3(std::abs(offset.x) + r, std::abs(offset.y) + r, std::abs(offset.z) + r));
}

Collider::Shape CapsuleCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
