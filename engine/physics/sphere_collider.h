#pragma once
// A sphere around `center`; its radius grows with the largest axis of the object's scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

    Bounds bounds() const override;
    Shape shape() const override;

    template <typename F>
    static void declareFields(F& f) {
        f.template base<Collider>()
            .field("center", &SphereCollider::center_)
            .field("radius", &SphereCollider::radius_);
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
