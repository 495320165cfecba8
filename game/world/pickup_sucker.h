#pragma once
// PickupSucker: draws pickups to its object. Each collider entering its probe gets the
// PickupMovement of the pickup it belongs to, added when there is none: on the pickup's root
// (the parent of its Pickup, whether the trigger or the root's own body entered), never on what
// the root is nested under; for other objects on the layer, the one on the object or a parent,
// else a new one on the parent (or on the object itself when it stands alone). An enabled
// movement flies to the sucker.
// While the sucker is switched off it draws nothing.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/layer_probe.h"

namespace game {

class PickupSucker : public engine::Component, public LayerProbe::Callback {
public:
    engine::Ref<LayerProbe> probe;
    float pullForce = 60;  // carried with the level data

    void onEnable() override;

    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe&, engine::Collider&) override {}

    static void declareFields(engine::Fields<PickupSucker>& f);
};

}  // namespace game
