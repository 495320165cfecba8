/*
 * Connects an InteractionPoint to the WeaponModifier so that the point shows the next upgrade of
 * the equipped weapon. Registration is tried in awake() and again in start(), which then shows the
 * first offer. After that the callbacks drive it: onEquip() and onReEnable() refresh the offer
 * through updateState(), and onInteract() asks the modifier for the upgrade.
 */
#include "game/world/upgrade_interaction_point.h"

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/player/upgrade_price.h"
#include "game/player/weapon_texts.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/weapon.h"
#include "game/world/smith_hammer.h"

namespace game {

void UpgradeInteractionPoint::declareFields(engine::Fields<UpgradeInteractionPoint>& f) {
    f.required("interactionPoint", &UpgradeInteractionPoint::interactionPoint)
        .field("hammerBot", &UpgradeInteractionPoint::hammerBot)
        .field("weaponModifier", &UpgradeInteractionPoint::weaponModifier)
        .field("gameState", &UpgradeInteractionPoint::gameState)
        .field("upgradeTextColour", &UpgradeInteractionPoint::upgradeTextColour)
        .field("overrideHitSound", &UpgradeInteractionPoint::overrideHitSound);
    // The cast picks the overload without arguments, since the name alone is ambiguous.
    f.operation("updateState", static_cast<void (UpgradeInteractionPoint::*)()>(&UpgradeInteractionPoint::updateState));
}

// The station's own `gameState` wins over the modifier's. Null when neither gives one, which
// updateState() treats like having no weapon.
GameState* UpgradeInteractionPoint::progressStore() const {
    if (gameState) return &engine::mutableAsset(*gameState);
    const WeaponModifier* modifier = weaponModifier.get();
    return modifier ? modifier->progressStore() : nullptr;
}

// Registers with both partners or with neither: if one is unknown it leaves `registered_` false,
// so a later call can try again. Once it is true, further calls return at once, which lets awake()
// and start() both call this.
void UpgradeInteractionPoint::registerWithPartners() {
    InteractionPoint* point = interactionPoint.get();
    if (registered_ || !point) return;
    // A station placed from a template cannot name the boy: it takes the scene's weapon holder.
    if (!weaponModifier) weaponModifier = gameObject().scene().findObjectOfType<WeaponModifier>(true);
    WeaponModifier* modifier = weaponModifier.get();
    if (!modifier) return;
    point->registerCallback(this);
    modifier->registerCallback(this);
    registered_ = true;
}

void UpgradeInteractionPoint::awake() { registerWithPartners(); }

void UpgradeInteractionPoint::start() {
    // Components given their partners after creation (by code) register now.
    registerWithPartners();
    InteractionPoint* point = interactionPoint.get();
    if (!point) {
        engine::log::error("Upgrade station without an interaction point", &gameObject());
        return;
    }
    if (overrideHitSound) {
        if (AudioEffect* sound = point->hitSoundPlayer.get()) sound->sound = overrideHitSound;
    }
    updateState();
}

void UpgradeInteractionPoint::updateState() {
    GameState* store = progressStore();
    const Weapon* weapon = store ? store->getEquippedWeapon() : nullptr;
    // A weapon is found only through a store, so testing `weapon` also guards the dereference of
    // `store`.
    updateState(weapon, weapon ? WeaponModifier::upgradeLevelOf(*store, *weapon) : 0);
}

void UpgradeInteractionPoint::updateState(const Weapon* weapon, std::int32_t upgradeLevel) {
    InteractionPoint* point = interactionPoint.get();
    if (!point) return;
    // Level 4 still gets an offer, the one that leads to level 5; at 5 nothing is left to sell. No
    // equipped weapon ends the same way.
    if (!weapon || upgradeLevel > kLastUpgradableLevel) {
        point->changeState(InteractionPoint::State::OpenEmpty);
        return;
    }
    const WeaponTexts texts = WeaponTexts::forUpgrade(*weapon, upgradeLevel, upgradeTextColour);
    point->titleText = texts.title;
    point->subtitleText = texts.subtitle;
    point->descriptionText = texts.description;
    point->setPrice(upgradePrice(weapon->buyPrice, upgradeLevel));
}

void UpgradeInteractionPoint::onInteract(InteractionPoint& iPoint) {
    // A strike in another state, such as OpenEmpty, neither upgrades nor swings the hammer.
    if (iPoint.getCurrentState() != InteractionPoint::State::Affordable) return;
    if (WeaponModifier* modifier = weaponModifier.get()) modifier->UpgradeWeapon();
    if (SmithHammer* smith = hammerBot.get()) smith->triggerHammer();
}

}  // namespace game
