/*
 * Holds the revive button back for a delay each time the screen appears, and shows what the death
 * cost. Enabling locks the button, hides the listed objects and starts the routine that unlocks
 * it; a press locks it again, and disabling brings the objects back.
 */
#include "game/player/death_screen_ui.h"

#include <cstdio>

#include "engine/assets/fields.h"
#include "engine/math/color32.h"
#include "game/foundation/wait.h"
#include "game/state/resource_type.h"

namespace game {

void DeathScreenUI::awake() {
    // Registered on waking, before the first showing can enable the button.
    if (listening_ || !reviveButton) return;
    // Waking again must not add a second listener.
    listening_ = true;
    // The listener holds its own Ref to the button, so it does not depend on this screen still
    // existing.
    engine::Ref<engine::Button> button = reviveButton;
    reviveButton->onClick().addListener([button] {
        if (auto* pressed = button.get()) pressed->setInteractable(false);
    });
}

void DeathScreenUI::onEnable() {
    allowRevive(false);
    for (const auto& entry : disableObjects) {
        if (auto* object = entry.get()) object->setActive(false);
    }
    startRoutine(allowReviveLater());
}

void DeathScreenUI::onDisable() {
    for (const auto& entry : disableObjects) {
        if (auto* object = entry.get()) object->setActive(true);
    }
}

engine::Routine DeathScreenUI::allowReviveLater() {
    co_await Wait::seconds(kReviveDelay, true);  // the world is frozen meanwhile
    allowRevive(true);
}

void DeathScreenUI::allowRevive(bool allow) {
    if (auto* button = reviveButton.get()) button->setInteractable(allow);
    if (auto* caption = reviveText.get()) caption->setActive(allow);
}

// No loss or no type gives an empty string. Otherwise the amount is wrapped in the type's colour
// and followed by its sprite: red 255, green 128, blue 0 becomes FF8000.
std::string DeathScreenUI::resourceLostText(const ResourceType* resourceType, int amount) {
    if (amount <= 0 || !resourceType) return {};
    const engine::Color32 colour = engine::Color32::fromColor(resourceType->textColour);
    // Six hex digits and the terminator need seven bytes.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour.r, colour.g, colour.b);
    return "<color=#" + std::string(hex) + ">" + std::to_string(amount) + "</color><sprite name=" + resourceType->id + ">";
}

void DeathScreenUI::setResourceLost(const ResourceType* resourceType, int amount) {
    engine::Text* label = resourceText.get();
    if (!label) return;
    label->setText(resourceLostText(resourceType, amount));
    // Switches the label's parent, so a loss of 0 hides everything under that frame and not just
    // the number.
    if (engine::Transform* frame = label->transform().parent()) frame->gameObject().setActive(amount > 0);
}

void DeathScreenUI::declareFields(engine::Fields<DeathScreenUI>& f) {
    f.field("reviveButton", &DeathScreenUI::reviveButton)
        .field("resourceText", &DeathScreenUI::resourceText)
        .field("reviveText", &DeathScreenUI::reviveText)
        .field("disableObjects", &DeathScreenUI::disableObjects);
    f.operation("allowRevive", &DeathScreenUI::allowRevive);
}

}  // namespace game
