/*
 * Describes a box to the physics code in two forms: shape() gives unscaled local values, bounds()
 * the box as currently placed in the world. The setters store the value before calling
 * shapeChanged, so a refresh sees the new one.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace engine {

void BoxCollider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const Vector3& size) {
    size_ = size;
    shapeChanged();
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 half = Vector3::scale(size_, t.lossyScale()) * 0.5f;
    const Quaternion rotation = t.rotation();
    const Vector3 axes[3] = {rotation * Vector3(half.x, 0, 0), rotation * Vector3(0, half.y, 0),
                             rotation * Vector3(0, 0, half.z)};
    Vector3 extents;
    // Adds up how far the three rotated half edges reach along each world axis; absolute values
    // also absorb negative scales. A unit cube turned 45 degrees about z reaches 0.354 + 0.354 =
    // 0.707 along x.
    for (const Vector3& axis : axes) extents += Vector3(std::abs(axis.x), std::abs(axis.y), std::abs(axis.z));
    return Bounds::fromExtents(t.transformPoint(center_), extents);
}

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine
