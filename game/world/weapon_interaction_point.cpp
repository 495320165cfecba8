/*
 * Runs a stand that sells one weapon and equips it. start() registers with the point and the
 * modifier, then chooses the opening state from the stored progress. From then on onInteract()
 * records a purchase and equips the weapon, while onEquip() reopens the stand when a different
 * weapon is taken in hand. Weapons are compared by address, so the stand and the progress store
 * must refer to the same Weapon object.
 */
#include "game/world/weapon_interaction_point.h"

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/player/weapon_texts.h"
#include "game/state/analyse.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/weapon.h"

namespace game {

void WeaponInteractionPoint::declareFields(engine::Fields<WeaponInteractionPoint>& f) {
    f.required("weapon", &WeaponInteractionPoint::weapon)
        .required("interactionPoint", &WeaponInteractionPoint::interactionPoint)
        .field("weaponModifier", &WeaponInteractionPoint::weaponModifier)
        .field("gameState", &WeaponInteractionPoint::gameState);
    f.operation("setText", &WeaponInteractionPoint::setText);
}

GameState* WeaponInteractionPoint::progressStore() const {
    if (gameState) return &engine::mutableAsset(*gameState);
    const WeaponModifier* modifier = weaponModifier.get();
    return modifier ? modifier->progressStore() : nullptr;
}

// Without a progress store the texts are those of level 0.
void WeaponInteractionPoint::setText() {
    InteractionPoint* point = interactionPoint.get();
    GameState* store = progressStore();
    if (!point || !weapon) return;
    const WeaponTexts texts = WeaponTexts::forStand(*weapon, store ? WeaponModifier::upgradeLevelOf(*store, *weapon) : 0);
    point->titleText = texts.title;
    point->subtitleText = texts.subtitle;
    point->descriptionText = texts.description;
}

void WeaponInteractionPoint::start() {
    InteractionPoint* point = interactionPoint.get();
    if (!point || !weapon) {
        engine::log::error("Weapon stand without an interaction point or a weapon", &gameObject());
        return;
    }
    // A stand placed from a template cannot name the boy: it takes the scene's weapon holder.
    if (!weaponModifier) weaponModifier = gameObject().scene().findObjectOfType<WeaponModifier>(true);
    point->registerCallback(this);
    if (WeaponModifier* modifier = weaponModifier.get()) modifier->registerCallback(this);
    setText();

    GameState* store = progressStore();
    // The callbacks are already registered here, so a stand without a store still answers strikes;
    // only its opening state is left undecided.
    if (!store) {
        engine::log::error("Weapon stand without a progress store", &gameObject());
        return;
    }
    const bool alwaysOpen = weapon->id == kFreeWeaponId || weapon->id == kStarterShopWeaponId;
    // Tested before the equipped check, so a locked weapon shows Closed even if it is the one in
    // hand.
    if (!alwaysOpen && !store->player().isWeaponUnlocked(*weapon)) {
        point->changeState(InteractionPoint::State::Closed);
        return;
    }
    if (store->getEquippedWeapon() == weapon) {
        point->changeState(InteractionPoint::State::OpenEmpty);
        return;
    }
    setText();
    // A bought weapon, or the free one, gets no price and the point keeps the state it already
    // has.
    if (weapon->id != kFreeWeaponId && !store->player().isWeaponBought(*weapon)) point->setPrice(weapon->buyPrice);
}

void WeaponInteractionPoint::onInteract(InteractionPoint& iPoint) {
    if (!weapon) return;
    // Only a strike in the Affordable state is a purchase. The weapon is marked bought before it
    // is equipped below; in other states the strike goes straight to equipping.
    if (iPoint.getCurrentState() == InteractionPoint::State::Affordable) {
        if (GameState* store = progressStore()) store->player().setWeaponBought(*weapon, true);
        setText();
        Analyse::boughtWeapon(*weapon);
    }
    if (WeaponModifier* modifier = weaponModifier.get()) {
        modifier->EquipWeapon(*weapon, true);
    } else {
        engine::log::error("Weapon stand without a weapon modifier: nothing to equip", &gameObject());
    }
}

// Frees the stand whose weapon was just put away. If A was in hand and B is equipped, A's stand
// goes from OpenEmpty to Usable, while B's returns at the first test. Closed and priced stands are
// not OpenEmpty, so they stay as they are.
void WeaponInteractionPoint::onEquip(const Weapon& equipped, std::int32_t) {
    InteractionPoint* point = interactionPoint.get();
    if (!point || &equipped == weapon) return;
    if (point->getCurrentState() != InteractionPoint::State::OpenEmpty) return;
    point->changeState(InteractionPoint::State::Usable);
    setText();
}

}  // namespace game
