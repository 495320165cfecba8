/*
 * Deals contact damage from the reports of a probe. Entering and leaving colliders keep the list
 * of targets inside up to date, whether or not the component is enabled. Both a fresh entry and
 * onEnable lead to performAttack, which does the actual hit.
 */
#include "game/enemies/enemy_collision_attack.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_movement.h"

namespace game {

void EnemyCollisionAttack::declareFields(engine::Fields<EnemyCollisionAttack>& f) {
    f.field("damage", &EnemyCollisionAttack::damage)
        .field("pushbackForce", &EnemyCollisionAttack::pushbackForce)
        .field("attackEffects", &EnemyCollisionAttack::attackEffects)
        .field("playerCollisionProbe", &EnemyCollisionAttack::playerCollisionProbe)
        .field("movement", &EnemyCollisionAttack::movement);
}

void EnemyCollisionAttack::start() {
    if (LayerProbe* probe = playerCollisionProbe.get()) probe->registerCallback(this);
}

void EnemyCollisionAttack::onEnable() {
    // Targets destroyed while inside may never have been reported as leaving, so their empty
    // entries are dropped first.
    std::erase_if(inside, [](const engine::Ref<Damageable>& entry) { return !entry; });
    // A copy: a hit may make its target leave (or end the fight) before the others are hit.
    const std::vector<engine::Ref<Damageable>> targets = inside;
    // Each reference is resolved just before its hit; one emptied by an earlier hit gives null,
    // which performAttack ignores.
    for (const engine::Ref<Damageable>& target : targets) performAttack(target.get());
}

void EnemyCollisionAttack::onProbeEnter(LayerProbe&, engine::Collider& other) {
    Damageable* target = other.gameObject().getComponent<Damageable>();
    if (!target) return;
    // Recorded even while disabled, so that onEnable can hit it later.
    inside.emplace_back(target);
    if (isActiveAndEnabled()) performAttack(target);
}

void EnemyCollisionAttack::onProbeExit(LayerProbe&, engine::Collider& other) {
    Damageable* target = other.gameObject().getComponent<Damageable>();
    if (!target) return;
    auto found = std::find_if(inside.begin(), inside.end(),
                              [target](const engine::Ref<Damageable>& entry) { return entry.get() == target; });
    // Removes a single entry: a target with two colliders inside stays listed until both have
    // left.
    if (found != inside.end()) inside.erase(found);
}

void EnemyCollisionAttack::performAttack(Damageable* target) {
    if (!target) return;
    if (EnemyMovement* steering = movement.get()) steering->randomizeOffsets();
    target->takeDamage(static_cast<float>(damage), Pushback{transform().position(), pushbackForce}, attackEffects);
}

}  // namespace game
