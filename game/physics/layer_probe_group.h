#pragma once
// LayerProbeGroup: one level-data event for "every one of these probes has something inside"
// (both pressure plates held down, every pedestal taken).
//
// With useProbesOnSelf (the default) the members are the LayerProbes on the group's own object,
// whatever the level data lists; otherwise they are `layerProbes`. Every member must keep its list
// of objects inside: one that does not is reported when the group starts and never counts as
// occupied.
//
// The test runs on entries only: each entry into a member that finds every member occupied fires
// `allTriggeredEvent` (with invokeEvents) and then, with disableSelfOnTrigger, deactivates the
// group's object. A member counts as occupied while its list holds a live, active object, so an
// occupant that was destroyed or switched off (no exit is reported for those) no longer counts.
// While the group is switched off or its object is inactive it ignores its members.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/layer_probe.h"

namespace game {

class LayerProbeGroup : public engine::Component, public LayerProbe::Callback {
public:
    // Settings (level data).
    bool useProbesOnSelf = true;
    bool disableSelfOnTrigger = false;
    std::vector<engine::Ref<LayerProbe>> layerProbes;
    bool invokeEvents = true;
    engine::ActionList<> allTriggeredEvent;

    // State: one flag per member, whether it was occupied when it last reported; made at start.
    std::vector<bool> triggered;

    void start() override;

    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    // Whether the probe's list holds a live object that is active in the scene.
    static bool isOccupied(const LayerProbe& probe);

    static void declareFields(engine::Fields<LayerProbeGroup>& f);

private:
    // The member's place in `layerProbes` (the first equal entry), or -1.
    int memberIndex(const LayerProbe& probe) const;
    bool updateFlag(const LayerProbe& probe);
    bool allOccupied();
};

}  // namespace game
