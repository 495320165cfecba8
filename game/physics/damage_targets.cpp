/*
 * Shared filters for damage dealers: one goes from a collider to a target that can be hit, the
 * other keeps the caller's list of targets already hit.
 */
#include "game/physics/damage_targets.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

Damageable* hittableTargetOf(const engine::Collider& collider) {
    Damageable* target = collider.gameObject().getComponent<Damageable>();
    return target && target->canBeHit() ? target : nullptr;
}

bool firstHitOf(std::vector<engine::Ref<Damageable>>& hit, Damageable& target) {
    // Compares by identity, in a linear search. The caller must empty the list before each new
    // round of hits.
    if (std::find(hit.begin(), hit.end(), &target) != hit.end()) return false;
    hit.emplace_back(&target);
    return true;
}

}  // namespace game
