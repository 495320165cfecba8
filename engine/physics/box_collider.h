/*
 * Holds a box's centre and full edge lengths in local space, one unit each way by default.
 */
#pragma once
// A box: `size` along the object's local axes around `center`.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);

    Bounds bounds() const override;
    Shape shape() const override;

    // Hands out pointers to the members themselves, so a value written through them does not pass
    // through the setters or their shapeChanged call.
    template <typename F>
    static void declareFields(F& f) {
        f.template base<Collider>()
            .field("center", &BoxCollider::center_)
            .field("size", &BoxCollider::size_);
    }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
