// What an equipped weapon does to the boy, and that taking it off gives back exactly what he had.
#include "game/player/weapon_modifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/render/primitive_mesh.h"
#include "game/state/save_data.h"
#include "weapon_world.h"

using weapon_test::ability;
using weapon_test::WeaponWorld;

namespace {

// One setting a weapon scales, as the boy's components hold it.
struct Setting {
    // Printed when a comparison fails, to tell which setting was wrong.
    const char* name;
    // Reads the live component on every call, so the same entry serves before, during and after an
    // equip.
    std::function<float(WeaponWorld&)> read;
    float factor;  // what the test weapon's ability of that kind gives
};

// Lists the settings that become base times factor. The factors must match those given to the
// weapon in everything(), so change both together. One movement ability covers four entries,
// because it scales speed and limit in both movement schemes. Swing duration, spawn change, charge
// damage and cooldown are checked separately by the test.
std::vector<Setting> scaledSettings() {
    return {
        {"strike3Multiplier", [](WeaponWorld& w) { return w.attack->strike3Multiplier; }, 1.37f},
        {"knockbackAmount", [](WeaponWorld& w) { return w.attack->knockbackAmount; }, 0.0f},  // a zero factor
        {"attackCleave", [](WeaponWorld& w) { return w.attack->attackCleave; }, 0.3f},
        {"swipe movementSpeed", [](WeaponWorld& w) { return w.swipe->movementSpeed; }, 1.1f},
        {"swipe maxMovement", [](WeaponWorld& w) { return w.swipe->maxMovement; }, 1.1f},
        {"press movementMultiplier", [](WeaponWorld& w) { return w.press->movementMultiplier; }, 1.1f},
        {"press maxMovement", [](WeaponWorld& w) { return w.press->maxMovement; }, 1.1f},
        {"pickup radius", [](WeaponWorld& w) { return w.pickupVolume->radius(); }, 1.7f},
        {"charge velocity", [](WeaponWorld& w) { return w.charge->velocity; }, 0.9f},
    };
}

// A weapon using every kind, with factors that do not divide back exactly in floats.
game::Weapon everything(weapon_test::AbilityKinds& k) {
    // The knockback factor of 0 matters most: once a setting has been multiplied by 0, no division
    // can recover it, so unequipping has to rely on a remembered base.
    game::Weapon weapon;
    weapon.id = "everything";
    weapon.weaponName = "Everything";
    weapon.minAttackDamage = 110;
    weapon.maxAttackDamage = 130;
    weapon.weaponAbilities = {ability(k.strike3, 1.37f), ability(k.knockback, 0.0f), ability(k.cleave, 0.3f),
                              ability(k.movement, 1.1f),  ability(k.pickup, 1.7f),    ability(k.chargeVelocity, 0.9f),
                              ability(k.chargeCooldown, 0.7f), ability(k.chargeDamage, 2.5f), ability(k.attackSpeed, 1.3f),
                              ability(k.resources, 2.9f), ability(k.health, 1.0f)};
    return weapon;
}

// Compares the stored bytes, which is stricter than ==: 0.0 and -0.0 count as different here, and
// not even a last-bit rounding error passes.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(WeaponModifierBase, EquipWritesBaseTimesFactorAndUnequipGivesTheBaseBackBitForBit) {
    // One cycle checks the plain case; a thousand would pile up any rounding error left by a
    // single equip and unequip.
    for (const int cycles : {1, 1000}) {
        SCOPED_TRACE("cycles " + std::to_string(cycles));
        WeaponWorld w;
        game::Weapon weapon = everything(w.kinds);
        w.store->weapons.push_back(&weapon);
        game::WeaponModifier* modifier = w.addModifier();
        const std::vector<Setting> settings = scaledSettings();
        std::vector<float> bases;
        // The bases are read before the first equip, so they are the unarmed values that each
        // later cycle is measured against.
        for (const Setting& s : settings) bases.push_back(s.read(w));
        const float swingBase = w.swing->duration;
        const int32_t spawnBase = w.attack->spawnMaxChange;
        const float chargeDamageBase = w.attack->chargeDamageMultiplier;

        for (int i = 0; i < cycles; ++i) {
            modifier->EquipWeapon(weapon, false);
            for (size_t s = 0; s < settings.size(); ++s) {
                // One float multiplication from the unarmed base. The same product is expected in
                // every cycle, so a modifier that scaled an already scaled value would fail.
                const float expected = bases[s] * settings[s].factor;
                ASSERT_TRUE(sameBits(settings[s].read(w), expected)) << settings[s].name << " at cycle " << i;
            }
            // Attack speed divides the duration: a speed of 1.3 makes the swing shorter.
            ASSERT_EQ(w.swing->duration, swingBase / 1.3f);
            // The resource ability of 2.9 counts as a whole number, so 2 is added rather than 2.9
            // or 3.
            ASSERT_EQ(w.attack->spawnMaxChange, spawnBase + 2);
            ASSERT_EQ(w.attack->chargeDamageMultiplier, 2.5f);
            // The cooldown replaces the unarmed 2 seconds; scaling them would give 1.4.
            ASSERT_EQ(w.charge->seconds, 0.7f);
            // A health ability of 1 is one heart, worth 100 health on top of 300.
            ASSERT_EQ(w.health->maxHealth, 400);
            modifier->UnequipWeapon();
        }
        for (size_t s = 0; s < settings.size(); ++s) {
            EXPECT_TRUE(sameBits(settings[s].read(w), bases[s])) << settings[s].name << " " << settings[s].read(w) << " vs " << bases[s];
        }
        EXPECT_TRUE(sameBits(w.swing->duration, swingBase));
        EXPECT_EQ(w.attack->spawnMaxChange, spawnBase);
        EXPECT_EQ(w.attack->chargeDamageMultiplier, chargeDamageBase);
        EXPECT_EQ(w.charge->seconds, 2.0f);
        EXPECT_EQ(w.health->maxHealth, 300);
        EXPECT_EQ(w.health->health(), 300);
        EXPECT_EQ(w.attack->minAttackDamage, 100);
        EXPECT_EQ(w.attack->maxAttackDamage, 100);
        EXPECT_EQ(w.attackSpeedShown(), 1);
        EXPECT_FALSE(w.charge->enabled());
        // The modifier's own values are the unarmed ones again.
        EXPECT_EQ(modifier->knockback, 1);
        // In the modifier's own values -1 stands for no charge ability, for both the velocity and
        // the cooldown.
        EXPECT_EQ(modifier->chargeVelocity, -1);
        EXPECT_EQ(modifier->chargeCooldown, -1);
        EXPECT_EQ(modifier->maxHealthChange, 0);
        EXPECT_EQ(modifier->appliedWeapon(), nullptr);
    }
}

TEST(WeaponModifierEquip, TheDamageRangeGrowsWithTheUpgradeLevelAndTheSwingSpeedFollows) {
    WeaponWorld w;
    game::Weapon weapon = everything(w.kinds);
    weapon.attackDamageUpgrade = 7;
    w.store->weapons.push_back(&weapon);
    // Level 3 times 7 damage per level adds 21 to both ends of the range: 110 becomes 131 and 130
    // becomes 151.
    w.store->player().setWeaponUpgrade(weapon, 3);
    game::WeaponModifier* modifier = w.addModifier();
    modifier->EquipWeapon(weapon, false);
    EXPECT_EQ(w.attack->minAttackDamage, 131);
    EXPECT_EQ(w.attack->maxAttackDamage, 151);
    EXPECT_EQ(modifier->minAttackDamage, 131);
    EXPECT_EQ(w.attackSpeedShown(), 1.3f);
    EXPECT_TRUE(w.charge->enabled());
    EXPECT_EQ(modifier->appliedWeapon(), &weapon);
}

TEST(WeaponModifierEquip, AbilitiesGrowByWholeUpgradeStepsAndTheLaterOfOneKindWins) {
    WeaponWorld w;
    game::Weapon weapon;
    weapon.id = "grower";
    weapon.weaponAbilities = {ability(w.kinds.knockback, 5.0f), ability(w.kinds.knockback, 1.5f, 0.25f, 2),
                              ability(w.kinds.health, 1.9f)};  // hearts are whole: 1
    w.store->weapons = {&weapon};
    // The upgrade part is 2 x 0.25 = 0.5, since the fifth level does not complete a third step.
    // The second knockback ability therefore gives 1.5 + 0.5 = 2, and it replaces the earlier 5
    // instead of combining with it.
    w.store->player().setWeaponUpgrade(weapon, 5);  // two whole steps of 2 levels
    game::WeaponModifier* modifier = w.addModifier();
    modifier->EquipWeapon(weapon, false);
    EXPECT_EQ(modifier->knockback, 2.0f);
    EXPECT_EQ(modifier->maxHealthChange, 1);
    EXPECT_EQ(w.health->maxHealth, 400);
}

TEST(WeaponModifierHealth, AHealthAbilityOfOneAddsAHeartToMaximumAndCurrentAndUnequipTakesBoth) {
    WeaponWorld w;
    game::Weapon hearty;
    hearty.id = "hearty";
    hearty.weaponAbilities = {ability(w.kinds.health, 1.0f)};
    // Starts below the maximum so that the change to current health shows separately: 250 becomes
    // 350 while the maximum goes from 300 to 400.
    w.health->setHealth(250);
    game::WeaponModifier* modifier = w.addModifier();
    modifier->EquipWeapon(hearty, false);
    EXPECT_EQ(w.health->maxHealth, 400);
    EXPECT_EQ(w.health->health(), 350);
    EXPECT_EQ(w.level->bar.total, 4);
    // The bar fills whole hearts only: 350 health shows 3, and 250 shows 2 after the weapon comes
    // off.
    EXPECT_EQ(w.level->bar.filled, 3);
    modifier->UnequipWeapon();
    EXPECT_EQ(w.health->maxHealth, 300);
    EXPECT_EQ(w.health->health(), 250);
    EXPECT_EQ(w.level->bar.total, 3);
    EXPECT_EQ(w.level->bar.filled, 2);
}

TEST(WeaponModifierHealth, TakingOffExtraHeartsLeavesALivingBoyAtOneHealthAndADeadOneDead) {
    WeaponWorld w;
    game::Weapon hearty;
    hearty.id = "hearty";
    hearty.weaponAbilities = {ability(w.kinds.health, 2.0f)};
    game::WeaponModifier* modifier = w.addModifier();
    modifier->EquipWeapon(hearty, false);
    w.health->setHealth(150);  // 1.5 of his 5 hearts left after a fight
    // Taking off two hearts would leave 150 - 200 = -50 health, so a living boy is held at 1
    // instead.
    modifier->UnequipWeapon();
    EXPECT_EQ(w.health->maxHealth, 300);
    EXPECT_EQ(w.health->health(), 1);
    EXPECT_FALSE(w.health->hasDied());
    // No death event may be recorded either, since a brief dip to zero on the way to 1 could
    // already have reported one.
    EXPECT_EQ(w.world.analytics().count(engine::CapturingAnalytics::Kind::Design, "Player:Death:Forest"), 0u);

    // Nor does a weapon that takes a heart kill him as it goes on.
    game::Weapon cursed;
    cursed.id = "cursed";
    cursed.weaponAbilities = {ability(w.kinds.health, -1.0f)};
    // 60 health minus one heart would be -40, so the floor of 1 has to work on equipping as well
    // as on unequipping.
    w.health->setHealth(60);
    modifier->EquipWeapon(cursed, false);
    EXPECT_EQ(w.health->maxHealth, 200);
    EXPECT_EQ(w.health->health(), 1);
    EXPECT_FALSE(w.health->hasDied());
    modifier->UnequipWeapon();
    EXPECT_EQ(w.health->maxHealth, 300);

    // A boy already dead is not brought back by a swap.
    modifier->EquipWeapon(hearty, false);
    w.health->killSelf();
    ASSERT_TRUE(w.health->hasDied());
    modifier->UnequipWeapon();
    // The floor of 1 is for a living boy only; applied here it would lift a dead one back above
    // zero.
    EXPECT_LE(w.health->health(), 0);
    EXPECT_TRUE(w.health->hasDied());
}

TEST(WeaponModifierCharge, SwitchingFromAChargeWeaponToAPlainOneTurnsTheChargeOffAndRestoresItsSettings) {
    WeaponWorld w;
    game::Weapon dasher;
    dasher.id = "dasher";
    dasher.weaponAbilities = {ability(w.kinds.chargeVelocity, 1.5f), ability(w.kinds.chargeCooldown, 0.5f),
                              ability(w.kinds.chargeDamage, 3.0f)};
    // It names neither cooldown nor charge damage, so anything the dasher set would show up after
    // the switch.
    game::Weapon sprinter;  // a charge weapon with a speed only
    sprinter.id = "sprinter";
    sprinter.weaponAbilities = {ability(w.kinds.chargeVelocity, 2.0f)};
    game::WeaponModifier* modifier = w.addModifier();

    modifier->EquipWeapon(dasher, false);
    EXPECT_TRUE(w.charge->enabled());
    EXPECT_EQ(w.charge->velocity, 30);
    EXPECT_EQ(w.charge->seconds, 0.5f);
    EXPECT_EQ(w.attack->chargeDamageMultiplier, 3);

    // Equips straight over the dasher with no unequip between, so the equip itself must first
    // return to the unarmed settings.
    modifier->EquipWeapon(sprinter, false);
    EXPECT_TRUE(w.charge->enabled());
    // 20 x 2 = 40 from the unarmed velocity; scaling the dasher's 30 would give 60.
    EXPECT_EQ(w.charge->velocity, 40);
    EXPECT_EQ(w.charge->seconds, 2) << "the dasher's cooldown stayed with the next weapon";
    EXPECT_EQ(w.attack->chargeDamageMultiplier, 1) << "the dasher's charge damage stayed with the next weapon";

    modifier->EquipWeapon(w.plain, false);
    // The plain weapon has no charge ability, so the charge component itself must be switched off
    // as well as reset.
    EXPECT_FALSE(w.charge->enabled());
    EXPECT_EQ(w.charge->velocity, 20);
    EXPECT_EQ(w.charge->seconds, 2);
    EXPECT_EQ(w.attack->chargeDamageMultiplier, 1);
}

TEST(WeaponModifierEquip, AZeroOrNegativeAttackSpeedSwingsAtTheUnarmedSpeedAndSaysSo) {
    WeaponWorld w;
    game::Weapon frozen;
    frozen.id = "frozen";
    frozen.weaponName = "Frozen";
    // The duration is divided by the speed, so 0 cannot be used as it is; the modifier falls back
    // to 1, leaves the duration at its base and logs the weapon's name.
    frozen.weaponAbilities = {ability(w.kinds.attackSpeed, 0.0f)};
    game::WeaponModifier* modifier = w.addModifier();
    const float base = w.swing->duration;
    modifier->EquipWeapon(frozen, false);
    EXPECT_EQ(w.attackSpeedShown(), 1);
    EXPECT_EQ(w.swing->duration, base);
    EXPECT_TRUE(w.world.log().contains("Frozen: attack speed must be above 0, swinging at 1"));
}

TEST(WeaponModifierStart, ABoyWithASwordTakesTheStoredWeaponWithoutSavingAndReportsItUsed) {
    for (const bool hasSword : {true, false}) {
        SCOPED_TRACE(hasSword ? "with a sword" : "without a sword");
        WeaponWorld w;
        game::Weapon hearty;
        hearty.id = "hearty";
        hearty.weaponName = "Hearty";
        hearty.weaponAbilities = {ability(w.kinds.health, 1.0f)};
        w.store->weapons.push_back(&hearty);
        w.store->setEquippedWeapon(hearty);
        const std::filesystem::path file = w.folder.path() / "kestrel.save";
        // The file must already exist here, as this call throws on a missing one.
        const auto written = std::filesystem::last_write_time(file);
        const std::string before = platform_test::readText(file);
        w.state->hasSword = hasSword;
        w.addModifier();
        // The stored weapon is put on during this step, not by a call from the test, so the sword
        // flag has to be set before it.
        w.world.step();
        EXPECT_EQ(w.health->maxHealth, hasSword ? 400 : 300);
        EXPECT_EQ(w.world.analytics().count(engine::CapturingAnalytics::Kind::Design, "Weapon:Used:Hearty"), hasSword ? 1u : 0u);
        EXPECT_EQ(platform_test::readText(file), before);
        // The write time catches a save that wrote the same text again, which comparing contents
        // alone would miss.
        EXPECT_EQ(std::filesystem::last_write_time(file), written);
    }
}

// Writes down what it hears.
struct EquipLog : engine::Component, game::WeaponModifier::Callback {
    // Weapon id and upgrade level of each call, in the order they arrived.
    std::vector<std::pair<std::string, int>> heard;
    void onEquip(const game::Weapon& weapon, std::int32_t level) override { heard.emplace_back(weapon.id, level); }
};

TEST(WeaponModifierEquip, ASavedEquipIsRecordedAndToldToTheListenersAnUnsavedOneIsNeither) {
    WeaponWorld w;
    game::Weapon other;
    other.id = "other";
    w.store->weapons.push_back(&other);
    w.store->player().setWeaponUpgrade(other, 2);
    game::WeaponModifier* modifier = w.addModifier();
    auto* listener = w.world.create("Stand")->addComponent<EquipLog>();
    modifier->registerCallback(listener);

    modifier->EquipWeapon(other, false);
    EXPECT_TRUE(listener->heard.empty());
    // The unsaved equip puts the weapon on the boy, but the store still names the plain one.
    EXPECT_EQ(w.store->getEquippedWeapon(), &w.plain);
    // The same weapon is already on, yet a saved equip must still be recorded and announced.
    modifier->EquipWeapon(other, true);
    EXPECT_EQ(listener->heard, (std::vector<std::pair<std::string, int>>{{"other", 2}}));
    // Without dropping the data in memory, the next check could pass on a value that never reached
    // the file.
    game::GameState::dropCurrentSaveData();  // what the file holds
    EXPECT_EQ(w.store->getEquippedWeapon(), &other);

    modifier->removeCallback(listener);
    modifier->EquipWeapon(w.plain, true);
    // The count stays at 1 because the listener was removed before this saved equip.
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST(WeaponModifierUpgrade, AnUpgradeRecordsTheNextLevelReappliesQuietlyAndStopsAtFive) {
    WeaponWorld w;
    w.plain.weaponName = "Plain";
    w.plain.attackDamageUpgrade = 10;
    game::WeaponModifier* modifier = w.addModifier();
    auto* listener = w.world.create("Stand")->addComponent<EquipLog>();
    modifier->registerCallback(listener);
    modifier->EquipWeapon(w.plain, false);

    // The weapon must be on first, as the upgrade applies to the one equipped: level 0 becomes 1
    // and damage goes from 100 to 110.
    modifier->UpgradeWeapon();
    EXPECT_EQ(w.attack->minAttackDamage, 110);
    const auto* event = w.world.analytics().findDesign("Weapon:Upgraded:Plain");
    ASSERT_NE(event, nullptr);
    // The event carries the level just reached.
    EXPECT_EQ(event->number, 1.0f);
    // Upgrading puts the weapon on again to refresh its damage, but listeners are told only of
    // saved equips and must hear nothing.
    EXPECT_TRUE(listener->heard.empty());
    game::GameState::dropCurrentSaveData();
    EXPECT_EQ(w.store->player().getWeaponUpgrade(w.plain), 1);

    // From level 1, four of these six calls succeed and the last two do nothing. Damage ends at
    // 100 + 5 x 10 = 150, and the two refused calls add no event to the five.
    for (int i = 0; i < 6; ++i) modifier->UpgradeWeapon();
    EXPECT_EQ(w.store->player().getWeaponUpgrade(w.plain), 5);
    EXPECT_EQ(w.attack->minAttackDamage, 150);
    EXPECT_EQ(w.world.analytics().count(engine::CapturingAnalytics::Kind::Design, "Weapon:Upgraded:Plain"), 5u);
}

TEST(WeaponModifierLook, EffectColoursGoToPrivateCopiesAndTheSwordTakesTheWeaponsMesh) {
    WeaponWorld w;
    auto sharedSwing = std::make_shared<engine::Material>();
    // The swing material gets a known colour and the stab material none, so the test can later
    // tell a changed colour from one that was added.
    sharedSwing->setColor(engine::Color::white());
    auto sharedStab = std::make_shared<engine::Material>();
    engine::GameObject* effects = w.world.create("Swing Effects");
    auto* effect1 = w.world.create("Swing 1", effects)->addComponent<engine::MeshRenderer>();
    auto* effect2 = w.world.create("Swing 2", effects)->addComponent<engine::MeshRenderer>();
    auto* stab = w.world.create("Stab", effects)->addComponent<engine::MeshRenderer>();
    game::WeaponModifier* modifier = w.addModifier(sharedSwing, sharedStab, {effect1, effect2}, stab);
    ASSERT_NE(modifier->weaponSwingMaterial, sharedSwing);
    // Both swing effects use the same copy, so one colour change reaches them together.
    EXPECT_EQ(effect1->sharedMaterial(), modifier->weaponSwingMaterial.get());
    EXPECT_EQ(effect2->sharedMaterial(), modifier->weaponSwingMaterial.get());
    EXPECT_EQ(stab->sharedMaterial(), modifier->weaponStabMaterial.get());

    game::Weapon blue;
    blue.id = "blue";
    blue.effectColor = {0.1f, 0.4f, 0.9f, 1};
    auto blade = std::make_shared<engine::Mesh>(engine::PrimitiveMesh::cube());
    blue.mesh = blade;
    modifier->EquipWeapon(blue, false);
    EXPECT_EQ(modifier->weaponSwingMaterial->color(), blue.effectColor);
    EXPECT_EQ(modifier->weaponStabMaterial->color(), blue.effectColor);
    // The shared materials must stay untouched, or the weapon's colour would show on everything
    // else that uses them.
    EXPECT_EQ(sharedSwing->color(), engine::Color::white());
    EXPECT_FALSE(sharedStab->hasProperty(engine::Material::kColorProperty));
    EXPECT_EQ(w.swordMesh->sharedMesh(), blade.get());

    // A weapon that names no mesh leaves the sword as it is.
    modifier->EquipWeapon(w.plain, false);
    EXPECT_EQ(w.swordMesh->sharedMesh(), blade.get());
}

TEST(WeaponModifierUpgrade, ALevelOutsideZeroToFiveInTheSaveFileIsReadAsTheNearestOfThem) {
    struct Case {
        std::int32_t saved;
        std::int32_t applied;
    };
    // Covers the nearest wrong levels and both ends of the 32-bit range. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    for (const Case c : {Case{2147483647, 5}, Case{6, 5}, Case{-2147483647 - 1, 0}, Case{-3, 0}}) {
        WeaponWorld w;
        // With no base damage the result is the upgrade part alone: 35 at level 5 and 0 at level
        // 0.
        w.plain.minAttackDamage = 0;
        w.plain.attackDamageUpgrade = 7;  // times the saved level, beyond 32 bits
        w.store->player().setWeaponUpgrade(w.plain, c.saved);
        game::WeaponModifier* modifier = w.addModifier();
        EXPECT_EQ(game::WeaponModifier::upgradeLevelOf(*w.store, w.plain), c.applied) << c.saved;
        // The level must be brought into range before it is multiplied, since 7 x 2147483647
        // overflows 32 bits.
        modifier->EquipWeapon(w.plain, false);
        EXPECT_EQ(w.attack->minAttackDamage, 7 * c.applied) << c.saved;
    }
}

TEST(WeaponModifierEquip, AHugeDamageStepIsHeldAtTheLargestDamage) {
    WeaponWorld w;
    w.plain.minAttackDamage = 2000000000;
    w.plain.maxAttackDamage = 2100000000;
    w.plain.attackDamageUpgrade = 1000000000;
    // Three steps add 3000000000, which alone exceeds a 32-bit int, so the product and the sum
    // both need a wider type before being held at the limit.
    w.store->player().setWeaponUpgrade(w.plain, 3);
    game::WeaponModifier* modifier = w.addModifier();
    modifier->EquipWeapon(w.plain, false);
    EXPECT_EQ(w.attack->minAttackDamage, 2147483647);
    EXPECT_EQ(w.attack->maxAttackDamage, 2147483647);
}

TEST(WeaponModifierAbilities, TheUpgradePartGrowsByWholeStepsAndIsZeroWithoutSteps) {
    struct Case {
        float amount;
        int every;
        int level;
        float upgrade;
    };
    // Only completed steps count: 0.1 every 2 levels gives nothing at level 1 and 0.2 at level 5.
    // An interval of 0 must give 0 without dividing by it. A negative interval counts steps
    // downwards: 4 / -2 = -2 steps of 0.25 give -0.5.
    const Case cases[] = {{0.1f, 2, 0, 0}, {0.1f, 2, 1, 0}, {0.1f, 2, 2, 0.1f}, {0.1f, 2, 5, 0.2f},
                          {0.5f, 1, 3, 1.5f}, {0.5f, 0, 3, 0},   {0.0f, 1, 4, 0},   {0.25f, -2, 4, -0.5f}};
    for (const Case& c : cases) {
        game::WeaponAbility made;
        made.baseValue = 1;
        made.upgradeAmount = c.amount;
        made.upgradeEveryLevels = c.every;
        EXPECT_EQ(game::WeaponModifier::getAbilityUpgradeValue(made, c.level), c.upgrade)
            << c.amount << " every " << c.every << " at " << c.level;
        // The full value is the base of 1 plus the upgrade part, so 0.5 per level gives 2.5 at
        // level 3 and the negative interval lowers it to 0.5.
        EXPECT_EQ(game::WeaponModifier::getAbilityValue(made, c.level), c.every == 0 || c.amount == 0 ? 1.0f : 1.0f + c.upgrade);
    }
}

}  // namespace
