#pragma once
// DeathScreenUI: the death screen of the game canvas. Showing it hides the listed objects and
// lets the player revive after 4 seconds of real time; hiding it shows them again. The revive
// button works once per showing.
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

struct ResourceType;

class DeathScreenUI : public engine::Component {
public:
    static constexpr float kReviveDelay = 4;  // seconds of real time

    engine::Ref<engine::Button> reviveButton;
    engine::Ref<engine::Text> resourceText;  // its parent is the frame shown only for a loss
    engine::Ref<engine::GameObject> reviveText;
    std::vector<engine::Ref<engine::GameObject>> disableObjects;

    void allowRevive(bool allow);
    void setResourceLost(const ResourceType* resourceType, int amount);

    // The label text for a loss: "<color=#RRGGBB>12</color><sprite name=id>", empty for none.
    static std::string resourceLostText(const ResourceType* resourceType, int amount);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void declareFields(engine::Fields<DeathScreenUI>& f);

private:
    engine::Routine allowReviveLater();
    bool listening_ = false;
};

}  // namespace game
