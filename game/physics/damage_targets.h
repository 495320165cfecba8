#pragma once
// What the damage dealers share: finding the target behind a collider, and hitting each target
// once per hit however many of its colliders were met.
#include <vector>

#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace engine {
class Collider;
}

namespace game {

// The Damageable on the collider's own object when it can be hit (switched on, not dead), else none.
Damageable* hittableTargetOf(const engine::Collider& collider);

// Adds the target to the ones hit so far; false when it was already among them.
bool firstHitOf(std::vector<engine::Ref<Damageable>>& hit, Damageable& target);

}  // namespace game
