#pragma once
// AOEDamage: when triggered, plays its particles and hurts and knocks back everything its probe
// shape overlaps: targets on `damageLayer` take `damage`, targets on `knockbackLayer` are pushed
// away from this object with `knockBack` (a target only knocked back takes a hit of 0 damage).
// At most the first 15 colliders the probe reports count; each target among them is hit once,
// however many of its colliders are inside, and targets that can't be hit (switched off, dead)
// are left alone.
//
// An encounter script: the script switcher triggers it with setEnabled(true); setEnabled(false)
// does nothing.
#include <array>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/ref.h"
#include "game/enemies/togglable_script.h"
#include "game/physics/damageable.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class PhysicsProbe;

class AOEDamage : public TogglableScript {
public:
    static constexpr size_t kMaxTargets = 15;

    // Settings (level data).
    float damage = 1;
    float knockBack = 0;
    std::vector<Damageable::Effect> damageEffects;
    uint32_t damageLayer = 0;
    uint32_t knockbackLayer = 0;
    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<PhysicsProbe> probe;

    void trigger();
    void setEnabled(bool enabled) override;

    static void declareFields(engine::Fields<AOEDamage>& f);

private:
    void dealAreaDamage();

    std::array<engine::Collider*, kMaxTargets> found_{};
    std::vector<engine::Ref<Damageable>> hit_;
};

}  // namespace game
