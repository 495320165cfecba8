#pragma once
// LayerProbeTrigger: lets the boy's pickup probe and the jump pads listen to a real LayerProbe
// through the TriggerProbe interface they were written against. Every enter, stay and exit the
// probe reports is passed on to the listeners registered here, in registration order.
#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/layer_probe.h"
#include "game/player/trigger_probe.h"

namespace game {

class LayerProbeTrigger : public engine::Component, public TriggerProbe, public LayerProbe::Callback {
public:
    engine::Ref<LayerProbe> probe;  // when unset: the one on this object

    LayerProbe* target() const;

    // Registering the same listener twice does nothing; the probe is listened to from the first.
    void registerCallback(TriggerProbe::Callback* callback) override;

    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe& probe, engine::Collider& other) override;
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    static void declareFields(engine::Fields<LayerProbeTrigger>& f);

private:
    engine::CallbackList<TriggerProbe::Callback> listeners_;
};

}  // namespace game
