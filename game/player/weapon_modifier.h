#pragma once
// WeaponModifier: applies the boy's equipped weapon. It writes the weapon's damage range (grown
// by its upgrade level) into the combo attack, scales the attack, both movement schemes, the
// swing speed and the pickup volume by the weapon's ability values, grants its extra hearts,
// switches the charge attack on for weapons with charge abilities, and shows the weapon's mesh
// and effect colour.
//
// The settings it scales are kept as the unarmed values the level data gives, read once the
// first time the modifier touches each component: every equip writes base × factor, every
// unequip writes the base back. Nothing is divided, so a hundred swaps leave the same numbers a
// single one does, and a factor of 0 is undone like any other. The charge attack's speed and
// cooldown and the combo's charge damage come back to their base too, so one weapon's charge
// never stays with the next.
//
// Taking off a weapon with extra hearts takes those hearts from the current health as well (and
// so does putting on one that takes hearts); a living boy is left with at least 1 health rather
// than dying of a swap. A dead one stays dead.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
class SphereCollider;
}  // namespace engine

namespace game {

class Boy;
class ChargeAttackSettings;
class FlipbookEffect;
class GameState;
class PlayerAnimation;
class PlayerDPadMovement;
class PlayerState;
class PlayerSwipeMovement;
class PlayerThreeStepAttack;
struct Weapon;
struct WeaponAbility;
struct WeaponAbilityType;

class WeaponModifier : public engine::Component {
public:
    static constexpr std::int32_t kMaxUpgradeLevel = 5;
    static constexpr int kHealthPerHeart = 100;

    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onEquip(const Weapon& weapon, std::int32_t upgradeLevel) = 0;
    };

    // Settings (level data).
    const GameState* gameState = nullptr;  // the boy's when not set
    engine::Ref<engine::SphereCollider> pickupCollider;
    engine::Ref<PlayerThreeStepAttack> playerAttack;
    engine::Ref<PlayerSwipeMovement> playerMovement;
    engine::Ref<PlayerDPadMovement> playerMovement2;
    engine::Ref<ChargeAttackSettings> playerCharge;
    engine::Ref<PlayerState> playerState;
    engine::Ref<Boy> boy;
    std::vector<engine::Ref<FlipbookEffect>> weaponSwings;
    engine::Ref<engine::MeshFilter> weaponMeshFilter;
    engine::Ref<engine::MeshRenderer> weaponMeshRenderer;
    engine::Ref<engine::MeshFilter> sheatedWeaponMeshFilter;
    engine::Ref<engine::MeshRenderer> sheatedWeaponMeshRenderer;
    // Replaced by private copies when the modifier is created.
    std::shared_ptr<engine::Material> weaponSwingMaterial;
    std::shared_ptr<engine::Material> weaponStabMaterial;
    std::vector<engine::Ref<engine::MeshRenderer>> swingEffects;
    engine::Ref<engine::MeshRenderer> stabEffect;
    // The ability kinds this modifier understands; an ability of another kind is only shown.
    const WeaponAbilityType* attackSpeedAbility = nullptr;
    const WeaponAbilityType* strike3DamageAbility = nullptr;
    const WeaponAbilityType* healthChangeAbility = nullptr;
    const WeaponAbilityType* knockbackAbility = nullptr;
    const WeaponAbilityType* cleaveAbility = nullptr;
    const WeaponAbilityType* movementSpeedAbility = nullptr;
    const WeaponAbilityType* pickupDistanceAbility = nullptr;
    const WeaponAbilityType* resourcesAbility = nullptr;
    const WeaponAbilityType* chargeVelocityAbility = nullptr;
    const WeaponAbilityType* chargeCooldownAbility = nullptr;
    const WeaponAbilityType* chargeDamageAbility = nullptr;

    // State: what the equipped weapon gives at its level (the unarmed values while none is).
    std::int32_t minAttackDamage = 100;
    std::int32_t maxAttackDamage = 100;
    float strike3Damage = 1;
    float knockback = 1;
    float cleave = 1;
    float movementSpeed = 1;
    float attackSpeed = 1;
    float pickupDistance = 1;
    float chargeVelocity = -1;  // negative: not set
    float chargeCooldown = -1;  // negative: not set
    float chargeDamage = 1;
    std::int32_t maxHealthChange = 0;  // extra hearts
    std::int32_t spawnMaxChange = 0;

    // Takes off the applied weapon (if any), records `weapon` as equipped when `saveChanges`
    // (a save write), applies it at its upgrade level and, when `saveChanges`, tells the callbacks.
    void EquipWeapon(const Weapon& weapon, bool saveChanges);
    // Puts every setting back to the unarmed base and resets the values above.
    void UnequipWeapon();
    // Records the equipped weapon one level higher (a save write), applies it again without
    // telling the callbacks and sends "Weapon:Upgraded:". Nothing at the highest level.
    void UpgradeWeapon();
    // Both swords show the weapon's mesh and material (kept when it has none); the swing and
    // stab effects take its effect colour.
    void setWeaponVisuals(const Weapon& weapon);
    // The ability's value at the level (its base plus the whole upgrade steps reached).
    static float getAbilityValue(const WeaponAbility& ability, std::int32_t upgradeLevel);
    // What the upgrades add at the level: upgradeAmount for each whole upgradeEveryLevels levels.
    static float getAbilityUpgradeValue(const WeaponAbility& ability, std::int32_t upgradeLevel);

    void registerCallback(Callback* callback) { callbacks_.add(callback); }
    void removeCallback(Callback* callback) { callbacks_.remove(callback); }

    // The weapon's upgrade level in the progress store, held within 0 to kMaxUpgradeLevel (a
    // save file may hold any number).
    static std::int32_t upgradeLevelOf(GameState& store, const Weapon& weapon);

    // The weapon applied now, or nullptr.
    const Weapon* appliedWeapon() const { return applied_; }
    // The progress store: the setting, else the boy's.
    GameState* progressStore() const;

    void awake() override;
    void start() override;

    static void declareFields(engine::Fields<WeaponModifier>& f);

private:
    // A setting's unarmed value, read from the component the first time it is touched.
    struct Base {
        engine::ObjectId owner{};
        float value = 0;
    };
    struct IntBase {
        engine::ObjectId owner{};
        std::int32_t value = 0;
    };

    void readAbilities(const Weapon& weapon, std::int32_t level);
    void applyFactors();
    void restoreBases();
    void keepBoyAlive();

    engine::CallbackList<Callback> callbacks_;
    const Weapon* applied_ = nullptr;
    std::int32_t heartsGiven_ = 0;  // extra health handed to the boy, taken back on unequip
    Base strike3Base_, knockbackBase_, cleaveBase_, chargeDamageBase_;
    IntBase spawnMaxBase_;
    Base swipeSpeedBase_, swipeMaxBase_, pressSpeedBase_, pressMaxBase_;
    Base pickupRadiusBase_;
    Base chargeVelocityBase_, chargeCooldownBase_;
    std::vector<Base> swingDurationBases_;  // by index of weaponSwings
};

}  // namespace game
