/*
 * Applies a weapon to the player's components. Equipping runs in a fixed order: undo the previous
 * weapon, save the choice if asked, set the looks, read damage and abilities into the factor
 * fields, then write those to the attack, movement, swing, pickup, health and charge components.
 * Scaled settings are computed from remembered unarmed values, so equipping again does not
 * compound them. The equipped weapon and its upgrade level come from the game state, and awake
 * must run before the first equip so that the effect colour lands on private materials.
 */
#include "game/player/weapon_modifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/flipbook_effect.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/charge_attack_settings.h"
#include "game/player/player_animation.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/player_state.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_three_step_attack.h"
#include "game/state/analyse.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/weapon.h"
#include "game/state/weapon_ability.h"
#include "game/state/weapon_ability_type.h"

namespace game {

namespace {

// The unarmed value of a setting: read from its component the first time this component is seen.
template <typename B, typename V>
V baseOf(B& base, const engine::Object& owner, V current) {
    // The first call for a component must come before its setting is scaled, or the scaled value
    // becomes the base; UnequipWeapon sees to that at the start of each equip. A base of 4 with
    // factor 1.5 gives 6, and equipping again gives 6, not 9. Another component in the same place
    // has another id and gets its base read afresh.
    if (!(base.owner == owner.id())) {
        base.owner = owner.id();
        base.value = current;
    }
    return base.value;
}

// base + level × step, held within 32 bits whatever the content says.
std::int32_t damageAt(std::int32_t base, std::int32_t step, std::int32_t level) {
    // Base 100 with step 15 at level 3 gives 145. The sum is formed in 64 bits, where it cannot
    // overflow, so 2147483000 + 1000 × 1 is held at 2147483647 instead of wrapping.
    const std::int64_t damage = std::int64_t{base} + std::int64_t{step} * level;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(damage, INT32_MIN, INT32_MAX));
}

// Null for no charge settings and also for settings that are not a component, so callers need a
// single test.
engine::Component* chargeComponent(ChargeAttackSettings* charge) { return dynamic_cast<engine::Component*>(charge); }

}  // namespace

float WeaponModifier::getAbilityValue(const WeaponAbility& ability, std::int32_t upgradeLevel) {
    return ability.valueAtUpgradeLevel(upgradeLevel);
}

float WeaponModifier::getAbilityUpgradeValue(const WeaponAbility& ability, std::int32_t upgradeLevel) {
    // Zero means the ability gains nothing from upgrades, and must be caught before the division.
    if (ability.upgradeEveryLevels == 0) return 0;
    // In 64 bits: the lowest level divided by -1 does not fit 32.
    const std::int64_t steps = std::int64_t{upgradeLevel} / std::int64_t{ability.upgradeEveryLevels};
    // The division drops the remainder: 0.1 every 2 levels is worth 0.2 at level 5, since 5 / 2
    // gives 2 steps.
    return ability.upgradeAmount * static_cast<float>(steps);
}

std::int32_t WeaponModifier::upgradeLevelOf(GameState& store, const Weapon& weapon) {
    // A stored level outside 0..kMaxUpgradeLevel is pulled to the nearer end before damage or
    // abilities are worked out from it.
    return std::clamp(store.player().getWeaponUpgrade(weapon), 0, kMaxUpgradeLevel);
}

GameState* WeaponModifier::progressStore() const {
    // This component's own game state goes first, then the boy's; with neither the result is null
    // and callers carry on without progress or stop.
    const GameState* store = gameState;
    if (!store) {
        if (const Boy* owner = boy.get()) store = owner->gameState;
    }
    return store ? &engine::mutableAsset(*store) : nullptr;
}

void WeaponModifier::awake() {
    // Private copies: a weapon's colour must never reach the shared effect materials.
    if (weaponSwingMaterial) {
        weaponSwingMaterial = weaponSwingMaterial->clone();
        // The effects must be pointed at the copy, or they would go on drawing the shared material
        // and miss the colour set in setWeaponVisuals.
        for (const auto& effect : swingEffects) {
            if (auto* renderer = effect.get()) renderer->setSharedMaterial(weaponSwingMaterial);
        }
    }
    if (weaponStabMaterial) {
        weaponStabMaterial = weaponStabMaterial->clone();
        if (auto* renderer = stabEffect.get()) renderer->setSharedMaterial(weaponStabMaterial);
    }
}

void WeaponModifier::start() {
    const PlayerState* state = playerState.get();
    // A boy without the sword gets no weapon here, even if the game state names one.
    if (!state || !state->hasSword) return;
    GameState* store = progressStore();
    if (!store) return;
    if (const Weapon* weapon = store->getEquippedWeapon()) {
        // The choice came from the store, so it is neither saved again nor announced to the
        // listeners.
        EquipWeapon(*weapon, false);
        Analyse::usedWeapon(*weapon);
    }
}

void WeaponModifier::UnequipWeapon() {
    // On the first run this also records the unarmed values, so it has to come before any factor
    // is applied.
    restoreBases();
    if (Boy* owner = boy.get()) {
        if (heartsGiven_ != 0) {
            // Takes back exactly what applyFactors gave; for a weapon that took hearts away,
            // heartsGiven_ is negative and this returns them.
            owner->changeMaxHealth(-kHealthPerHeart * heartsGiven_);
            keepBoyAlive();
        }
        if (PlayerAnimation* swings = owner->animation.get()) swings->setAttackSpeed(1);
    }
    heartsGiven_ = 0;
    // The charge stays off unless applyFactors finds a charge ability on the next weapon.
    if (auto* charge = chargeComponent(playerCharge.get())) charge->setEnabled(false);

    // readAbilities writes only the abilities a weapon has, so whatever is not reset here would
    // carry over from the last one. Multiplied values rest at 1, added ones at 0. The charge
    // velocity and cooldown use -1 for not given, which leaves 0 usable as a real value.
    minAttackDamage = 100;
    maxAttackDamage = 100;
    strike3Damage = knockback = cleave = movementSpeed = attackSpeed = pickupDistance = chargeDamage = 1;
    maxHealthChange = spawnMaxChange = 0;
    chargeVelocity = chargeCooldown = -1;
    applied_ = nullptr;
}

void WeaponModifier::EquipWeapon(const Weapon& weapon, bool saveChanges) {
    UnequipWeapon();
    GameState* store = progressStore();
    // Saved before the listeners are called, so the store is already updated when onEquip runs.
    if (saveChanges && store) store->setEquippedWeapon(weapon);
    setWeaponVisuals(weapon);

    // Without a game state the weapon counts as not upgraded.
    const std::int32_t level = store ? upgradeLevelOf(*store, weapon) : 0;
    minAttackDamage = damageAt(weapon.minAttackDamage, weapon.attackDamageUpgrade, level);
    maxAttackDamage = damageAt(weapon.maxAttackDamage, weapon.attackDamageUpgrade, level);
    // The factors must be read before applyFactors, which works from the fields and not from the
    // weapon.
    readAbilities(weapon, level);
    applyFactors();
    applied_ = &weapon;

    // Only a saved equip is announced; start and UpgradeWeapon pass false, so onEquip does not run
    // for them.
    if (saveChanges) callbacks_.notify([&](Callback& listener) { listener.onEquip(weapon, level); });
}

void WeaponModifier::UpgradeWeapon() {
    GameState* store = progressStore();
    if (!store) return;
    const Weapon* weapon = store->getEquippedWeapon();
    if (!weapon) return;
    const std::int32_t level = upgradeLevelOf(*store, *weapon);
    if (level >= kMaxUpgradeLevel) {
        engine::log::warning(weapon->weaponName + " is fully upgraded already", &gameObject());
        return;
    }
    // The new level is stored first because EquipWeapon reads it back from the store; the other
    // way round the weapon would keep its old numbers.
    store->player().setWeaponUpgrade(*weapon, level + 1);
    EquipWeapon(*weapon, false);
    Analyse::upgradedWeapon(*weapon, level + 1);
}

void WeaponModifier::setWeaponVisuals(const Weapon& weapon) {
    // The level data's sword stays for a weapon that names no look of its own.
    if (weapon.mesh) {
        // Mesh holders only read a shared mesh; a change goes to a private copy (MeshFilter::mesh).
        auto mesh = std::const_pointer_cast<engine::Mesh>(weapon.mesh);
        // The sword in hand and the sheathed one get the same mesh, so they match whichever is
        // showing.
        if (auto* holder = weaponMeshFilter.get()) holder->setSharedMesh(mesh);
        if (auto* holder = sheatedWeaponMeshFilter.get()) holder->setSharedMesh(mesh);
    }
    if (weapon.material) {
        // Renderers copy a shared material before changing it (Renderer::material).
        auto material = std::const_pointer_cast<engine::Material>(weapon.material);
        if (auto* renderer = weaponMeshRenderer.get()) renderer->setSharedMaterial(material);
        if (auto* renderer = sheatedWeaponMeshRenderer.get()) renderer->setSharedMaterial(material);
    }
    // Colours the material in place. The swing effects share one copy after awake, so a single
    // call tints them all.
    if (weaponSwingMaterial) weaponSwingMaterial->setColor(weapon.effectColor);
    if (weaponStabMaterial) weaponStabMaterial->setColor(weapon.effectColor);
}

void WeaponModifier::readAbilities(const Weapon& weapon, std::int32_t level) {
    for (const WeaponAbility& ability : weapon.weaponAbilities) {
        const WeaponAbilityType* kind = ability.type;
        // Skipping abilities without a type also keeps them from matching an ability field that
        // was left unset, as both would be null.
        if (!kind) continue;
        const float value = getAbilityValue(ability, level);
        // Types are compared by address, so an ability counts only if it points to the same type
        // object as the field. If two abilities share a type, the later one wins. Values for
        // hearts and spawns are cut toward zero, so 1.9 counts as 1.
        if (kind == attackSpeedAbility) attackSpeed = value;
        else if (kind == strike3DamageAbility) strike3Damage = value;
        else if (kind == healthChangeAbility) maxHealthChange = static_cast<std::int32_t>(value);
        else if (kind == knockbackAbility) knockback = value;
        else if (kind == cleaveAbility) cleave = value;
        else if (kind == movementSpeedAbility) movementSpeed = value;
        else if (kind == pickupDistanceAbility) pickupDistance = value;
        else if (kind == resourcesAbility) spawnMaxChange = static_cast<std::int32_t>(value);
        else if (kind == chargeVelocityAbility) chargeVelocity = value;
        else if (kind == chargeCooldownAbility) chargeCooldown = value;
        else if (kind == chargeDamageAbility) chargeDamage = value;
    }
    // A swing that never ends would hold the boy in it: a weapon without a positive speed swings
    // at the unarmed one.
    if (!(attackSpeed > 0) || !std::isfinite(attackSpeed)) {
        // The negated test catches NaN as well as zero and negative speeds. applyFactors divides
        // by this value, so it must be positive and finite by then.
        engine::log::error(weapon.weaponName + ": attack speed must be above 0, swinging at 1", &gameObject());
        attackSpeed = 1;
    }
}

void WeaponModifier::applyFactors() {
    if (auto* combo = playerAttack.get()) {
        // Damage is written outright, since it belongs to the weapon; the settings below scale the
        // combo's own values.
        combo->minAttackDamage = minAttackDamage;
        combo->maxAttackDamage = maxAttackDamage;
        combo->strike3Multiplier = baseOf(strike3Base_, *combo, combo->strike3Multiplier) * strike3Damage;
        combo->knockbackAmount = baseOf(knockbackBase_, *combo, combo->knockbackAmount) * knockback;
        combo->attackCleave = baseOf(cleaveBase_, *combo, combo->attackCleave) * cleave;
        // Added rather than multiplied, so 0 is the value that changes nothing.
        combo->spawnMaxChange = baseOf(spawnMaxBase_, *combo, combo->spawnMaxChange) + spawnMaxChange;
    }
    if (auto* swipe = playerMovement.get()) {
        swipe->movementSpeed = baseOf(swipeSpeedBase_, *swipe, swipe->movementSpeed) * movementSpeed;
        swipe->maxMovement = baseOf(swipeMaxBase_, *swipe, swipe->maxMovement) * movementSpeed;
    }
    if (auto* press = playerMovement2.get()) {
        press->movementMultiplier = baseOf(pressSpeedBase_, *press, press->movementMultiplier) * movementSpeed;
        press->maxMovement = baseOf(pressMaxBase_, *press, press->maxMovement) * movementSpeed;
    }
    // Bases are matched to swings by index. The list only grows, so bases already recorded are
    // kept.
    if (swingDurationBases_.size() < weaponSwings.size()) swingDurationBases_.resize(weaponSwings.size());
    for (size_t i = 0; i < weaponSwings.size(); ++i) {
        // Speed shortens the swing: 0.4 s at attack speed 2 becomes 0.2 s.
        if (auto* swing = weaponSwings[i].get()) swing->duration = baseOf(swingDurationBases_[i], *swing, swing->duration) / attackSpeed;
    }
    if (auto* volume = pickupCollider.get()) volume->setRadius(baseOf(pickupRadiusBase_, *volume, volume->radius()) * pickupDistance);

    if (Boy* owner = boy.get()) {
        // The animation gets the same speed that shortened the swings above, to keep the two in
        // step.
        if (PlayerAnimation* swings = owner->animation.get()) swings->setAttackSpeed(attackSpeed);
        if (maxHealthChange != 0) {
            owner->changeMaxHealth(kHealthPerHeart * maxHealthChange);
            // Recorded only when a boy really received the change, so UnequipWeapon never takes
            // back hearts that were not given.
            heartsGiven_ = maxHealthChange;
            keepBoyAlive();  // a weapon that takes hearts away
        }
    }

    // A weapon with none of these leaves the charge switched off and its settings at their unarmed
    // values.
    if (chargeVelocity >= 0 || chargeCooldown >= 0 || chargeDamage != 1) {
        if (ChargeAttackSettings* charge = playerCharge.get()) {
            engine::Component* owner = chargeComponent(charge);
            if (owner) owner->setEnabled(true);
            // The velocity is a factor on the unarmed value, while the cooldown replaces it: 1.5
            // on a base of 20 gives 30, but a cooldown of 3 is 3 whatever the base.
            if (chargeVelocity >= 0 && owner) charge->setChargeVelocity(baseOf(chargeVelocityBase_, *owner, charge->chargeVelocity()) * chargeVelocity);
            if (chargeCooldown >= 0) charge->setCooldown(chargeCooldown);
        }
        if (auto* combo = playerAttack.get()) combo->chargeDamageMultiplier = chargeDamage;
    }
}

void WeaponModifier::restoreBases() {
    if (auto* combo = playerAttack.get()) {
        // Unarmed damage is the fixed 100 that UnequipWeapon also puts in its own fields, not a
        // value remembered from the component.
        combo->minAttackDamage = 100;
        combo->maxAttackDamage = 100;
        combo->strike3Multiplier = baseOf(strike3Base_, *combo, combo->strike3Multiplier);
        combo->knockbackAmount = baseOf(knockbackBase_, *combo, combo->knockbackAmount);
        combo->attackCleave = baseOf(cleaveBase_, *combo, combo->attackCleave);
        combo->spawnMaxChange = baseOf(spawnMaxBase_, *combo, combo->spawnMaxChange);
        // This base is read only here. applyFactors overwrites the multiplier without asking for
        // it, so this must have run first; the same holds for the charge cooldown below.
        combo->chargeDamageMultiplier = baseOf(chargeDamageBase_, *combo, combo->chargeDamageMultiplier);
    }
    if (auto* swipe = playerMovement.get()) {
        swipe->movementSpeed = baseOf(swipeSpeedBase_, *swipe, swipe->movementSpeed);
        swipe->maxMovement = baseOf(swipeMaxBase_, *swipe, swipe->maxMovement);
    }
    if (auto* press = playerMovement2.get()) {
        press->movementMultiplier = baseOf(pressSpeedBase_, *press, press->movementMultiplier);
        press->maxMovement = baseOf(pressMaxBase_, *press, press->maxMovement);
    }
    // restoreBases runs before applyFactors, so the list is normally sized here; both check
    // because the indexing below relies on it.
    if (swingDurationBases_.size() < weaponSwings.size()) swingDurationBases_.resize(weaponSwings.size());
    for (size_t i = 0; i < weaponSwings.size(); ++i) {
        if (auto* swing = weaponSwings[i].get()) swing->duration = baseOf(swingDurationBases_[i], *swing, swing->duration);
    }
    if (auto* volume = pickupCollider.get()) volume->setRadius(baseOf(pickupRadiusBase_, *volume, volume->radius()));
    if (ChargeAttackSettings* charge = playerCharge.get()) {
        // A base is remembered by the owner's object id, so charge settings that are not an engine
        // object are left as they are.
        if (auto* owner = dynamic_cast<const engine::Object*>(charge)) {
            charge->setChargeVelocity(baseOf(chargeVelocityBase_, *owner, charge->chargeVelocity()));
            charge->setCooldown(baseOf(chargeCooldownBase_, *owner, charge->cooldown()));
        }
    }
}

void WeaponModifier::keepBoyAlive() {
    // Changing swords must not kill: a living boy keeps at least 1 health.
    Boy* owner = boy.get();
    Damageable* hearts = owner ? owner->health.get() : nullptr;
    // A boy who has died is left alone, so changing swords cannot revive him either. One whose
    // health fell to 0 or below without having died is raised to 1.
    if (!hearts || hearts->hasDied() || hearts->health() >= 1) return;
    hearts->setHealth(1);
    owner->refreshHealthBar();
}

void WeaponModifier::declareFields(engine::Fields<WeaponModifier>& f) {
    // The values from minAttackDamage down to spawnMaxChange are results: each unequip resets them
    // and each equip fills them again, so values loaded for them do not outlast the first equip.
    f.field("gameState", &WeaponModifier::gameState)
        .field("pickupCollider", &WeaponModifier::pickupCollider)
        .field("playerAttack", &WeaponModifier::playerAttack)
        .field("playerMovement", &WeaponModifier::playerMovement)
        .field("playerMovement2", &WeaponModifier::playerMovement2)
        .field("playerCharge", &WeaponModifier::playerCharge)
        .field("playerState", &WeaponModifier::playerState)
        .field("boy", &WeaponModifier::boy)
        .field("weaponSwings", &WeaponModifier::weaponSwings)
        .field("weaponMeshFilter", &WeaponModifier::weaponMeshFilter)
        .field("weaponMeshRenderer", &WeaponModifier::weaponMeshRenderer)
        .field("sheatedWeaponMeshFilter", &WeaponModifier::sheatedWeaponMeshFilter)
        .field("sheatedWeaponMeshRenderer", &WeaponModifier::sheatedWeaponMeshRenderer)
        .field("weaponSwingMaterial", &WeaponModifier::weaponSwingMaterial)
        .field("weaponStabMaterial", &WeaponModifier::weaponStabMaterial)
        .field("swingEffects", &WeaponModifier::swingEffects)
        .field("stabEffect", &WeaponModifier::stabEffect)
        .field("attackSpeedAbility", &WeaponModifier::attackSpeedAbility)
        .field("strike3DamageAbility", &WeaponModifier::strike3DamageAbility)
        .field("healthChangeAbility", &WeaponModifier::healthChangeAbility)
        .field("knockbackAbility", &WeaponModifier::knockbackAbility)
        .field("cleaveAbility", &WeaponModifier::cleaveAbility)
        .field("movementSpeedAbility", &WeaponModifier::movementSpeedAbility)
        .field("pickupDistanceAbility", &WeaponModifier::pickupDistanceAbility)
        .field("resourcesAbility", &WeaponModifier::resourcesAbility)
        .field("chargeVelocityAbility", &WeaponModifier::chargeVelocityAbility)
        .field("chargeCooldownAbility", &WeaponModifier::chargeCooldownAbility)
        .field("chargeDamageAbility", &WeaponModifier::chargeDamageAbility)
        .field("minAttackDamage", &WeaponModifier::minAttackDamage)
        .field("maxAttackDamage", &WeaponModifier::maxAttackDamage)
        .field("strike3Damage", &WeaponModifier::strike3Damage)
        .field("knockback", &WeaponModifier::knockback)
        .field("cleave", &WeaponModifier::cleave)
        .field("movementSpeed", &WeaponModifier::movementSpeed)
        .field("attackSpeed", &WeaponModifier::attackSpeed)
        .field("pickupDistance", &WeaponModifier::pickupDistance)
        .field("chargeVelocity", &WeaponModifier::chargeVelocity)
        .field("chargeCooldown", &WeaponModifier::chargeCooldown)
        .field("chargeDamage", &WeaponModifier::chargeDamage)
        .field("maxHealthChange", &WeaponModifier::maxHealthChange)
        .field("spawnMaxChange", &WeaponModifier::spawnMaxChange);
    f.operation("UnequipWeapon", &WeaponModifier::UnequipWeapon).operation("UpgradeWeapon", &WeaponModifier::UpgradeWeapon);
}

}  // namespace game
