#pragma once
// EnemyCollisionAttack: contact damage. Every Damageable that enters playerCollisionProbe is hit
// once as it enters (while the component is switched on), and every one still inside is hit again
// each time the component is switched on (charging behaviours switch it on only while charging).
// There is no cooldown.
#include <cstdint>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"

namespace game {

class EnemyMovement;

class EnemyCollisionAttack : public engine::Component, public LayerProbe::Callback {
public:
    // Settings (level data).
    int32_t damage = 500;
    float pushbackForce = 20;
    std::vector<Damageable::Effect> attackEffects;
    engine::Ref<LayerProbe> playerCollisionProbe;
    engine::Ref<EnemyMovement> movement;

    // State: the Damageables inside the probe, one entry per collider inside.
    std::vector<engine::Ref<Damageable>> inside;

    void performAttack(Damageable* target);

    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    void onEnable() override;
    void start() override;

    static void declareFields(engine::Fields<EnemyCollisionAttack>& f);
};

}  // namespace game
