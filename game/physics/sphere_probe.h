#pragma once
// SphereProbe: a sphere at `position` (local to the object) whose radius grows with the largest
// component of the object's world scale.
#include "game/physics/physics_probe.h"

namespace game {

class SphereProbe : public PhysicsProbe {
public:
    engine::Vector3 position;
    float radius = 0.5f;

    engine::Vector3 worldPosition() const;
    float worldRadius() const;

    // Strictly closer than worldRadius to worldPosition.
    bool pointInside(const engine::Vector3& point) const override;
    engine::Collider* probeForCollider() override;
    int32_t probeForAllColliders(std::span<engine::Collider*> results) override;

    static void declareFields(engine::Fields<SphereProbe>& f);
};

}  // namespace game
