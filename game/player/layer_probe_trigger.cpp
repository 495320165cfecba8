/*
 * Relays each report of a LayerProbe to a second list of listeners, naming this adapter as the
 * source in place of the probe. It subscribes to the probe only when a listener registers.
 */
#include "game/player/layer_probe_trigger.h"

#include "engine/assets/fields.h"

namespace game {

// The object's own probe is used only if the ref was never set.
LayerProbe* LayerProbeTrigger::target() const { return probe.wasSet() ? probe.get() : getComponent<LayerProbe>(); }

void LayerProbeTrigger::registerCallback(TriggerProbe::Callback* callback) {
    // LayerProbe itself ignores a second registration of the same listener.
    if (LayerProbe* p = target()) p->registerCallback(this);
    // The listener is kept even when no probe is found; a later registration tries the probe again
    // and then serves the earlier listeners too.
    listeners_.addUnique(callback);
}

void LayerProbeTrigger::onProbeEnter(LayerProbe&, engine::Collider& other) {
    listeners_.notify([&](TriggerProbe::Callback& listener) { listener.onProbeEnter(*this, other); });
}

void LayerProbeTrigger::onProbeStay(LayerProbe&, engine::Collider& other) {
    listeners_.notify([&](TriggerProbe::Callback& listener) { listener.onProbeStay(*this, other); });
}

void LayerProbeTrigger::onProbeExit(LayerProbe&, engine::Collider& other) {
    listeners_.notify([&](TriggerProbe::Callback& listener) { listener.onProbeExit(*this, other); });
}

void LayerProbeTrigger::declareFields(engine::Fields<LayerProbeTrigger>& f) {
    f.field("probe", &LayerProbeTrigger::probe);
}

}  // namespace game
