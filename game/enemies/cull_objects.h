#pragma once
// CullObjects: the culling volume's side. It sits on an object with a LayerProbe that reports enemy
// colliders; an enemy entering is woken (EnemyCulling::becomeVisible), one leaving put to sleep.
// At start the volume shrinks to scale 1 for 0.1 s and then takes its size back, so every enemy
// already inside it is reported as entering.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/physics/layer_probe.h"

namespace game {

class EnemyCulling;

class CullObjects : public engine::Component, public LayerProbe::Callback {
public:
    static constexpr float kRegrowDelay = 0.1f;

    engine::Vector3 savedScale{1.0f, 1.0f, 1.0f};

    // The EnemyCulling of the enemy a collider belongs to: on the collider's parent or below it.
    static EnemyCulling* cullingOf(engine::Collider& collider);

    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe& probe, engine::Collider& other) override;
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    void start() override;

    static void declareFields(engine::Fields<CullObjects>& f);

private:
    engine::Routine regrow();
};

}  // namespace game
