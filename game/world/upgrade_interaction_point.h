#pragma once
// UpgradeInteractionPoint: the upgrade station. It offers the next level of the weapon in the
// boy's hand, with what that level adds, for half the weapon's buy price grown by 1.4 per level
// (upgrade_price.h). Striking its orb while he can pay raises the weapon one level and swings the
// smith's hammer; a fully upgraded weapon (level 5) leaves the station OpenEmpty.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/player/weapon_modifier.h"
#include "game/world/interaction_point.h"

namespace game {

class GameState;
class SmithHammer;
struct SoundEffect;
struct Weapon;

class UpgradeInteractionPoint : public engine::Component, public InteractionPoint::Callback, public WeaponModifier::Callback {
public:
    static constexpr std::int32_t kLastUpgradableLevel = 4;

    // Settings (level data).
    engine::Ref<InteractionPoint> interactionPoint;
    engine::Ref<SmithHammer> hammerBot;          // optional
    engine::Ref<WeaponModifier> weaponModifier;  // the scene's when unset
    const GameState* gameState = nullptr;        // the modifier's when unset
    engine::Color upgradeTextColour;             // of the changes the next level brings
    const SoundEffect* overrideHitSound = nullptr;  // optional: the point's hit sound from now on

    // For the weapon in the boy's hand at its level.
    void updateState();
    void updateState(const Weapon* weapon, std::int32_t upgradeLevel);

    void awake() override;
    void start() override;

    void onInteract(InteractionPoint& iPoint) override;
    void onReEnable(InteractionPoint&) override { updateState(); }
    void onEquip(const Weapon& weapon, std::int32_t upgradeLevel) override { updateState(&weapon, upgradeLevel); }

    static void declareFields(engine::Fields<UpgradeInteractionPoint>& f);

private:
    GameState* progressStore() const;
    void registerWithPartners();

    bool registered_ = false;
};

}  // namespace game
