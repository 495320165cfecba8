/*
 * Works out the box from the object's transform on each call, so moving, turning or scaling the
 * object takes effect at once. Both queries end in probeForAllColliders; the single-collider one
 * merely hands it a one-element buffer.
 */
#include "game/physics/box_probe.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace game {

void BoxProbe::declareFields(engine::Fields<BoxProbe>& f) {
    f.base<PhysicsProbe>().field("center", &BoxProbe::center).field("size", &BoxProbe::size);
}

engine::Vector3 BoxProbe::worldCenter() const { return transform().transformPoint(center); }

engine::Vector3 BoxProbe::worldHalfExtents() const {
    const engine::Vector3 scaled = engine::Vector3::scale(size, transform().lossyScale()) * 0.5f;
    // A negative scale would give a negative extent: size 2 at scale -3 comes to -3 and is stored
    // as 3.
    return {std::abs(scaled.x), std::abs(scaled.y), std::abs(scaled.z)};
}

engine::Quaternion BoxProbe::orientation() const { return transform().rotation(); }

engine::Vector3 BoxProbe::direction() const { return transform().forward(); }

// Bounds is given the full size here, hence the doubling of the half extents.
engine::Bounds BoxProbe::bounds() const { return engine::Bounds(worldCenter(), worldHalfExtents() * 2.0f); }

bool BoxProbe::pointInside(const engine::Vector3& point) const { return bounds().contains(point); }

engine::Collider* BoxProbe::probeForCollider() {
    first_[0] = nullptr;
    // The buffer holds one entry, so this is whichever collider the world reports first, not
    // necessarily the nearest.
    return probeForAllColliders(first_) > 0 ? first_[0] : nullptr;
}

int32_t BoxProbe::probeForAllColliders(std::span<engine::Collider*> results) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    // Without a physics world or room for results the answer is 0, and the buffer is left
    // untouched.
    if (!world || results.empty()) return 0;
    return static_cast<int32_t>(
        world->overlapBox(worldCenter(), worldHalfExtents(), orientation(), layerMask, true, results));
}

}  // namespace game
