/*
 * Answers overlap queries for a sphere that follows its object. The world centre and radius are
 * worked out anew on each call, so moving or scaling the object needs no update step.
 */
#include "game/physics/sphere_probe.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/foundation/vector_operations.h"

namespace game {

void SphereProbe::declareFields(engine::Fields<SphereProbe>& f) {
    f.base<PhysicsProbe>().field("position", &SphereProbe::position).field("radius", &SphereProbe::radius);
}

engine::Vector3 SphereProbe::worldPosition() const { return transform().transformPoint(position); }

// Radius 0.5 under a scale of (1, 2, 3) becomes 1.5 in all directions; the shape stays a sphere
// under uneven scale.
float SphereProbe::worldRadius() const { return radius * biggestComponent(transform().lossyScale()); }

bool SphereProbe::pointInside(const engine::Vector3& point) const {
    return engine::Vector3::distance(point, worldPosition()) < worldRadius();
}

engine::Collider* SphereProbe::probeForCollider() {
    // A one-element buffer limits the query to a single collider.
    engine::Collider* first[1] = {nullptr};
    return probeForAllColliders(first) > 0 ? first[0] : nullptr;
}

int32_t SphereProbe::probeForAllColliders(std::span<engine::Collider*> results) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    // Without a physics world, or with no room for results, nothing is found.
    if (!world || results.empty()) return 0;
    return static_cast<int32_t>(world->overlapSphere(worldPosition(), worldRadius(), layerMask, true, results));
}

}  // namespace game
