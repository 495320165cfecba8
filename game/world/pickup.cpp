/*
 * Carries out a pickup's own part in being collected and tells the collector what it is worth.
 * onPickUp ends by disabling the component, after which pickupEnabled reports false.
 * blueprintWeapon and pickupRoot look at the direct parent only, not further up.
 */
#include "game/world/pickup.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/audio/audio_effect.h"
#include "game/player/weapon_blueprint.h"
#include "game/state/pickup_type.h"

namespace game {

void Pickup::declareFields(engine::Fields<Pickup>& f) {
    f.field("type", &Pickup::type)
        .field("count", &Pickup::amount)
        .field("pickupSound", &Pickup::pickupSound)
        .field("invokeEvents", &Pickup::invokeEvents)
        .field("onPickup", &Pickup::onPickup);
    f.operation("onPickUp", &Pickup::onPickUp);
}

// An amount of 0 or -4 is collected as 1.
int Pickup::count() const { return std::max(amount, 1); }

void Pickup::onPickUp() {
    if (AudioEffect* sound = pickupSound.get()) {
        sound->detachFromObject();
        sound->play();
    }
    // The listeners run while the pickup is still enabled; it is switched off after them.
    if (invokeEvents) onPickup.invoke();
    // Collected once, even when its sound sat on its own object and took it out of the root.
    setEnabled(false);
}

const Weapon* Pickup::blueprintWeapon() const {
    const engine::Transform* parent = transform().parent();
    const WeaponBlueprint* blueprint = parent ? parent->gameObject().getComponent<WeaponBlueprint>() : nullptr;
    return blueprint ? blueprint->getAwardedWeapon() : nullptr;
}

engine::GameObject* Pickup::pickupRoot() {
    engine::Transform* parent = transform().parent();
    return parent ? &parent->gameObject() : &gameObject();
}

}  // namespace game
