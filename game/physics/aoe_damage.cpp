/*
 * Turns one trigger into at most one hit per target. The probe fills found_ with colliders,
 * dealAreaDamage swaps these pointers for handles, and each surviving collider leads through
 * hittableTargetOf and firstHitOf to a single takeDamage. found_ and hit_ are only working
 * storage: their contents matter during one call and are replaced in the next.
 */
#include "game/physics/aoe_damage.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/physics/damage_targets.h"
#include "game/physics/physics_probe.h"

namespace game {

void AOEDamage::declareFields(engine::Fields<AOEDamage>& f) {
    f.base<TogglableScript>()
        .field("damage", &AOEDamage::damage)
        .field("knockBack", &AOEDamage::knockBack)
        .field("damageEffects", &AOEDamage::damageEffects)
        .field("damageLayer", &AOEDamage::damageLayer)
        .field("knockbackLayer", &AOEDamage::knockbackLayer)
        .field("particles", &AOEDamage::particles)
        .field("probe", &AOEDamage::probe);
    f.operation("trigger", &AOEDamage::trigger);
}

void AOEDamage::trigger() {
    if (engine::ParticleSystem* burst = particles.get()) burst->play();
    dealAreaDamage();
}

void AOEDamage::setEnabled(bool enabled) {
    if (enabled) trigger();
}

void AOEDamage::dealAreaDamage() {
    PhysicsProbe* area = probe.get();
    if (!area) return;
    const auto count = static_cast<size_t>(area->probeForAllColliders(found_));
    // The hits may destroy colliders (a target dies): keep handles, not the query's pointers.
    std::array<engine::Ref<engine::Collider>, kMaxTargets> colliders;
    for (size_t i = 0; i < count; ++i) colliders[i] = engine::Ref<engine::Collider>(found_[i]);
    hit_.clear();
    // Taken once before the loop, so every target is pushed from the same point even if a hit
    // moves this object.
    const Pushback push{transform().position(), knockBack};
    for (size_t i = 0; i < count; ++i) {
        engine::Collider* collider = colliders[i].get();
        // Empty when an earlier hit in this loop destroyed the collider.
        if (!collider) continue;
        Damageable* target = hittableTargetOf(*collider);
        // firstHitOf also records the target, so it may only run once the target is known to
        // exist.
        if (!target || !firstHitOf(hit_, *target)) continue;
        // The layer of the target's object counts, as a bit tested against both masks separately.
        // A target on damageLayer alone takes damage without a push.
        const uint32_t layer = engine::Layers::bit(target->gameObject().layer());
        const float amount = (layer & damageLayer) != 0 ? damage : 0.0f;
        const Pushback pushback = (layer & knockbackLayer) != 0 ? push : Pushback::zero();
        target->takeDamage(amount, pushback, damageEffects);
    }
}

}  // namespace game
