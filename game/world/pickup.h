#pragma once
// Pickup: sits on the trigger collider of a pickup; the pickup's root object is that collider's
// parent. The boy collects it when it touches his pickup probe: onPickUp plays its sound (moved
// out of the pickup first, so it outlives it) and fires onPickup; the boy then counts it and
// destroys the root, so a pickup is collected once.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/player_pickup.h"

namespace game {

class AudioEffect;
struct PickupType;

class Pickup : public engine::Component, public PlayerPickup {
public:
    const PickupType* type = nullptr;
    std::int32_t amount = 1;  // the "count" of the level data; below 1 counts as 1
    engine::Ref<AudioEffect> pickupSound;
    bool invokeEvents = true;
    engine::ActionList<> onPickup;

    // PlayerPickup.
    bool pickupEnabled() const override { return enabled(); }
    const PickupType* pickupType() const override { return type; }
    int count() const override;
    void onPickUp() override;
    // The weapon of the WeaponBlueprint on the parent; nullptr without one.
    const Weapon* blueprintWeapon() const override;
    // The parent, or the pickup's own object when it stands alone.
    engine::GameObject* pickupRoot() override;

    static void declareFields(engine::Fields<Pickup>& f);
};

}  // namespace game
