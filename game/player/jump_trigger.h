#pragma once
// JumpTrigger: a jump pad. A body entering its probe is pushed by `force` (given in the pad's own
// space) unless it is already being pushed at least half as hard; the pad's animator jumps.
#include "engine/animation/animator.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/physics/layer_probe.h"

namespace game {

class JumpTrigger : public engine::Component, public LayerProbe::Callback {
public:
    engine::Vector3 force;  // in the trigger's local space
    engine::Ref<engine::Animator> animator;

    // The push in world space: `force` turned by the pad's rotation (a direction, not a point).
    engine::Vector3 worldForce() const;

    void start() override;
    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe&, engine::Collider&) override {}

    static void declareFields(engine::Fields<JumpTrigger>& f);
};

}  // namespace game
