#pragma once
// A capsule around `center` along one local axis (y unless set): `height` end to end, caps
// included; a height below twice the radius makes a sphere. The radius follows the larger scale
// of the two other axes, the height the scale along the capsule's axis.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum Direction : int { kX = 0, kY = 1, kZ = 2 };

    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);  // 0 x, 1 y, 2 z

    Bounds bounds() const override;
    Shape shape() const override;

    template <typename F>
    static void declareFields(F& f) {
        f.template base<Collider>()
            .field("center", &CapsuleCollider::center_)
            .field("radius", &CapsuleCollider::radius_)
            .field("height", &CapsuleCollider::height_)
            .field("direction", &CapsuleCollider::direction_);
    }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kY;
};

}  // namespace engine
