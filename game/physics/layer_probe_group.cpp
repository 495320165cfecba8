/*
 * Fires one event when an entry finds every member probe with something inside. start settles the
 * member list and registers the group with each probe; from then on the probes drive it, an entry
 * refreshing and testing all flags, an exit just updating its own. This relies on LayerProbe
 * changing its list before it calls its callbacks, since occupancy is read from that list.
 */
#include "game/physics/layer_probe_group.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void LayerProbeGroup::declareFields(engine::Fields<LayerProbeGroup>& f) {
    f.field("useProbesOnSelf", &LayerProbeGroup::useProbesOnSelf)
        .field("disableSelfOnTrigger", &LayerProbeGroup::disableSelfOnTrigger)
        .field("layerProbes", &LayerProbeGroup::layerProbes)
        .field("invokeEvents", &LayerProbeGroup::invokeEvents)
        .field("allTriggeredEvent", &LayerProbeGroup::allTriggeredEvent);
}

void LayerProbeGroup::start() {
    if (useProbesOnSelf) {
        std::vector<LayerProbe*> own;
        gameObject().getComponents(own);
        layerProbes.assign(own.begin(), own.end());
    }
    triggered.assign(layerProbes.size(), false);
    for (size_t i = 0; i < layerProbes.size(); ++i) {
        LayerProbe* member = layerProbes[i].get();
        // An empty place stays in the list and counts as unoccupied, so the event cannot fire
        // while it is empty.
        if (!member) {
            engine::log::error("LayerProbeGroup: member " + std::to_string(i) + " of 'layerProbes' is not set",
                               &gameObject());
            continue;
        }
        if (!member->keepListOfObjectsInside) {
            engine::log::error("LayerProbeGroup: the probe on '" + member->gameObject().name() +
                                   "' does not keep its list of objects inside, so it never counts as occupied",
                               &gameObject());
        }
        member->registerCallback(this);
    }
}

bool LayerProbeGroup::isOccupied(const LayerProbe& probe) {
    const auto* inside = probe.objectsInside();
    if (!inside) return false;
    for (const engine::Ref<engine::GameObject>& entry : *inside) {
        if (const engine::GameObject* object = entry.get(); object && object->activeInHierarchy()) return true;
    }
    return false;
}

int LayerProbeGroup::memberIndex(const LayerProbe& probe) const {
    for (size_t i = 0; i < layerProbes.size(); ++i) {
        if (layerProbes[i].get() == &probe) return static_cast<int>(i);
    }
    return -1;
}

bool LayerProbeGroup::updateFlag(const LayerProbe& probe) {
    const int index = memberIndex(probe);
    // Refuses a probe that is not a member, and any report that comes before start has made the
    // flags.
    if (index < 0 || static_cast<size_t>(index) >= triggered.size()) return false;
    triggered[static_cast<size_t>(index)] = isOccupied(probe);
    return true;
}

bool LayerProbeGroup::allOccupied() {
    // The other members' flags are refreshed too: an occupant that went away without an exit
    // (destroyed, deactivated) must not leave its member counted as occupied.
    bool all = true;
    // Runs on after an unoccupied member so that the later flags are refreshed as well. No members
    // would give true, but onProbeEnter gets here only after updateFlag has found one.
    for (size_t i = 0; i < layerProbes.size() && i < triggered.size(); ++i) {
        const LayerProbe* member = layerProbes[i].get();
        triggered[i] = member && isOccupied(*member);
        all = all && triggered[i];
    }
    return all;
}

void LayerProbeGroup::onProbeEnter(LayerProbe& probe, engine::Collider&) {
    if (!isActiveAndEnabled() || !updateFlag(probe)) return;
    // With invokeEvents off the object is not deactivated either. Deactivation comes last, after
    // the event has been invoked.
    if (!allOccupied() || !invokeEvents) return;
    allTriggeredEvent.invoke();
    if (disableSelfOnTrigger) gameObject().setActive(false);
}

void LayerProbeGroup::onProbeExit(LayerProbe& probe, engine::Collider&) {
    if (!isActiveAndEnabled()) return;
    updateFlag(probe);
}

}  // namespace game
