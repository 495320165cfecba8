#pragma once
// BoxProbe: a box of `size` around `center` (local to the object), scaled by the object's world
// scale. Overlap queries test the box turned with the object; pointInside tests the box aligned
// to the world axes (`bounds`), as the targeting code expects.
#include <array>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "game/physics/physics_probe.h"

namespace game {

class BoxProbe : public PhysicsProbe {
public:
    engine::Vector3 center;
    engine::Vector3 size = engine::Vector3::one();

    engine::Vector3 worldCenter() const;
    // Half the size times the world scale on each axis (as a length: a mirrored axis counts too).
    engine::Vector3 worldHalfExtents() const;
    engine::Quaternion orientation() const;
    engine::Vector3 direction() const;  // the object's forward axis
    // Centred on worldCenter, 2 × worldHalfExtents large, aligned to the world axes.
    engine::Bounds bounds() const;

    // Inside `bounds`, faces included.
    bool pointInside(const engine::Vector3& point) const override;
    engine::Collider* probeForCollider() override;
    int32_t probeForAllColliders(std::span<engine::Collider*> results) override;

    static void declareFields(engine::Fields<BoxProbe>& f);

private:
    std::array<engine::Collider*, 1> first_{};
};

}  // namespace game
