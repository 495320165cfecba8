#pragma once
// DamageOnTouch: hurts whatever enters its probe's trigger volume and, with stayDamage above 0,
// keeps hurting whatever stays inside once every stayDelay seconds of physics time.
//
// Targets are the Damageables on the colliders' own objects. A target that can't be hit (switched
// off or dead) is left alone, and one with several colliders is hit once per physics step, for
// the entry and for the stay damage alike. Switched off, it hurts nobody.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/layer_probe.h"

namespace game {

class Damageable;

class DamageOnTouch : public engine::Component, public LayerProbe::Callback {
public:
    // Settings (level data).
    float pushbackForce = 0;
    float damage = 100;
    float stayDamage = 0;  // per interval; 0 or less: none
    float stayDelay = 1;   // seconds
    engine::Ref<LayerProbe> probe;  // when unset: the one on this object

    // State.
    float stayTime = 0;
    bool stayDamageThisFrame = false;

    void start() override;
    void fixedUpdate() override;

    void onProbeEnter(LayerProbe& reporter, engine::Collider& other) override;
    void onProbeStay(LayerProbe& reporter, engine::Collider& other) override;
    void onProbeExit(LayerProbe&, engine::Collider&) override {}

    static void declareFields(engine::Fields<DamageOnTouch>& f);

private:
    std::vector<engine::Ref<Damageable>> enteredThisStep_;
    std::vector<engine::Ref<Damageable>> stayedThisStep_;
};

}  // namespace game
