#pragma once
// WeaponInteractionPoint: a weapon stand. The boy strikes its orb to buy the weapon (when it is
// for sale and he carries its price) and to equip it. The stand is Closed until its weapon is
// unlocked (the wooden sword and the cerulean bolt never are), priced until it is bought (the
// wooden sword never is), OpenEmpty while its weapon is in the boy's hand and Usable otherwise:
// the stand of the weapon he puts away offers it again, for free.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/player/weapon_modifier.h"
#include "game/world/interaction_point.h"

namespace game {

class GameState;
struct Weapon;

class WeaponInteractionPoint : public engine::Component, public InteractionPoint::Callback, public WeaponModifier::Callback {
public:
    static constexpr const char* kFreeWeaponId = "wooden_sword";   // never closed, never priced
    static constexpr const char* kStarterShopWeaponId = "cerulean_bolt";  // never closed

    // Settings (level data).
    const Weapon* weapon = nullptr;
    engine::Ref<InteractionPoint> interactionPoint;
    engine::Ref<WeaponModifier> weaponModifier;  // the scene's when unset
    const GameState* gameState = nullptr;        // the modifier's when unset

    // The point's title, subtitle and description for the weapon at its upgrade level.
    void setText();

    void start() override;

    void onInteract(InteractionPoint& iPoint) override;
    void onReEnable(InteractionPoint&) override {}
    void onEquip(const Weapon& equipped, std::int32_t upgradeLevel) override;

    static void declareFields(engine::Fields<WeaponInteractionPoint>& f);

private:
    GameState* progressStore() const;
};

}  // namespace game
