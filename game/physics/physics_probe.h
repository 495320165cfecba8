#pragma once
// PhysicsProbe: a shape on an object that game logic asks on demand what is inside it. Every
// query takes the probe's `layerMask` and sees trigger volumes as well as solid colliders, at the
// placements of the last physics step. Nothing is allocated per query.
#include <cstdint>
#include <span>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class PhysicsProbe : public engine::Component {
public:
    uint32_t layerMask = 0;

    virtual bool pointInside(const engine::Vector3& point) const = 0;
    // The first overlapping collider, or none.
    virtual engine::Collider* probeForCollider() = 0;
    // Fills `results` from the front with overlapping colliders (at most its length) and answers
    // how many it wrote.
    virtual int32_t probeForAllColliders(std::span<engine::Collider*> results) = 0;

    static void declareFields(engine::Fields<PhysicsProbe>& f);

protected:
    PhysicsProbe() = default;
};

}  // namespace game
