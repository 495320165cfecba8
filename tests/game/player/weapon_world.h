/*
 * Puts together a player whose parts can be watched while a weapon modifier changes them. Building
 * the world fills the progress store and the boy's components but makes no modifier. A test
 * adjusts those parts first, then adds the modifier, then steps the world so that it starts.
 * Components and abilities are given plain pointers to members of the fixture, so those members
 * must stay alive while frames run. Saved progress is shared by the whole process, so it is
 * dropped at both ends.
 */
#pragma once
// The boy with everything a weapon changes: the combo attack, both movement schemes, his swing
// animation and a swing flipbook, the pickup volume, a charge attack that writes down its
// settings, the sword meshes, and a progress store saving into a fresh folder. Weapons and
// ability kinds are made here, one of each kind the modifier understands.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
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
#include "game/player/weapon_modifier.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/weapon.h"
#include "game/state/weapon_ability_type.h"
#include "player_fakes.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace weapon_test {

// The dash's settings, as the charge attack to come will hold them.
struct ChargeLog : engine::Component, game::ChargeAttackSettings {
    // The figures the settings start from. Each setter overwrites its field, so a test sees the
    // last value written and not how often it was written.
    float velocity = 20;
    float seconds = 2;
    float chargeVelocity() const override { return velocity; }
    void setChargeVelocity(float v) override { velocity = v; }
    float cooldown() const override { return seconds; }
    void setCooldown(float s) override { seconds = s; }
};

// The modifier's eleven kinds.
struct AbilityKinds {
    // All of them are left as default-made, so only their addresses tell them apart. An ability
    // meant for one of these kinds must point at the member itself and not at a copy.
    game::WeaponAbilityType attackSpeed, strike3, health, knockback, cleave, movement, pickup, resources, chargeVelocity,
        chargeCooldown, chargeDamage;

    // Hands over addresses and copies nothing, so this struct has to stay alive while the modifier
    // is in use. A kind added above needs its line here too, or the modifier's pointer to it is
    // left unset.
    void assignTo(game::WeaponModifier& modifier) {
        modifier.attackSpeedAbility = &attackSpeed;
        modifier.strike3DamageAbility = &strike3;
        modifier.healthChangeAbility = &health;
        modifier.knockbackAbility = &knockback;
        modifier.cleaveAbility = &cleave;
        modifier.movementSpeedAbility = &movement;
        modifier.pickupDistanceAbility = &pickup;
        modifier.resourcesAbility = &resources;
        modifier.chargeVelocityAbility = &chargeVelocity;
        modifier.chargeCooldownAbility = &chargeCooldown;
        modifier.chargeDamageAbility = &chargeDamage;
    }
};

// Keeps the address of the kind, so pass a named object: a temporary would be gone by the end of
// the statement. With the defaults, an amount of 0 every 0 levels, the ability stays at its base
// value at any level.
inline game::WeaponAbility ability(const game::WeaponAbilityType& kind, float base, float upgradeAmount = 0, int every = 0) {
    game::WeaponAbility made;
    made.type = &kind;
    made.baseValue = base;
    made.upgradeAmount = upgradeAmount;
    made.upgradeEveryLevels = every;
    return made;
}

// Physics is switched on for the pickup volume, and the data folder sends saves to the temporary
// folder. The folder must already exist when this is called, since its path is read at once.
inline testing_support::TestWorld::Options savingInto(const platform_test::TempFolder& folder) {
    testing_support::TestWorld::Options options;
    options.physics = true;
    options.dataFolder = folder.path();
    return options;
}

struct WeaponWorld {
    // Declared before the world because the world's initialiser reads its path. Members are
    // destroyed in reverse order, so the folder also goes after the world that saves into it.
    platform_test::TempFolder folder;
    testing_support::TestWorld world{savingInto(folder)};
    engine::AnimatorController controller;
    AbilityKinds kinds;
    game::Weapon plain;  // no abilities
    std::unique_ptr<game::GameState> store = std::make_unique<game::GameState>();

    engine::GameObject* boyObject = nullptr;
    game::Boy* boy = nullptr;
    game::Damageable* health = nullptr;
    player_test::FakeLevel* level = nullptr;
    engine::Animator* animator = nullptr;
    game::PlayerAnimation* animation = nullptr;
    game::PlayerState* state = nullptr;
    game::PlayerThreeStepAttack* attack = nullptr;
    game::PlayerSwipeMovement* swipe = nullptr;
    game::PlayerDPadMovement* press = nullptr;
    ChargeLog* charge = nullptr;
    engine::SphereCollider* pickupVolume = nullptr;
    game::FlipbookEffect* swing = nullptr;
    engine::MeshFilter* swordMesh = nullptr;
    engine::MeshRenderer* swordRenderer = nullptr;
    // Stays null until addModifier runs. The pointers above are set by the constructor, and the
    // objects behind them belong to the world.
    game::WeaponModifier* modifier = nullptr;

    WeaponWorld() {
        // The saved data belongs to the class and not to one store, so it can be left over from an
        // earlier test. It has to go before this store is used, or the test would begin with
        // someone else's progress.
        game::GameState::dropCurrentSaveData();
        plain.id = "plain";
        plain.weaponName = "Plain";
        // The one weapon is both the whole list and the start weapon. Having no abilities, it
        // serves as the baseline to compare other weapons with.
        store->weapons = {&plain};
        store->startWeapon = &plain;

        // The name must match the text hashed for attackSpeedAnimatorKey below. That hash is the
        // key by which the speed is read back from the animator.
        controller.parameters.push_back({"AttackSpeed", engine::AnimatorController::ParameterType::Float, {}});
        engine::AnimatorController::State idle;
        idle.name = "Idle";
        idle.loop = true;
        controller.states = {idle};

        boyObject = world.create("Boy");
        animator = boyObject->addComponent<engine::Animator>();
        // The animator is given the address of the member, which is why its parameter and its
        // state are filled in beforehand.
        animator->setController(&controller);
        animation = boyObject->addComponent<game::PlayerAnimation>();
        animation->animator = animator;
        animation->attackSpeedAnimatorKey = engine::Animator::stringToHash("AttackSpeed");
        health = boyObject->addComponent<game::Damageable>();
        health->maxHealth = 300;
        health->setHealth(300);
        level = boyObject->addComponent<player_test::FakeLevel>();
        state = boyObject->addComponent<game::PlayerState>();
        state->hasSword = false;  // the tests that start with a sword say so
        attack = boyObject->addComponent<game::PlayerThreeStepAttack>();
        swipe = boyObject->addComponent<game::PlayerSwipeMovement>();
        press = boyObject->addComponent<game::PlayerDPadMovement>();
        press->movementMultiplier = 1.5f;
        press->maxMovement = 1.2f;
        charge = boyObject->addComponent<ChargeLog>();
        // Off from the start, so a charge attack found enabled later was enabled by something the
        // test did.
        charge->setEnabled(false);
        boy = boyObject->addComponent<game::Boy>();
        boy->health = health;
        boy->animation = animation;
        boy->levelManager = level;
        boy->playerState = state;
        boy->gameState = store.get();
        // The boy and his state point at each other, so this half of the link has to wait until
        // the boy exists.
        state->boy = boy;

        engine::GameObject* pickups = world.create("Pickups Probe", boyObject);
        pickupVolume = pickups->addComponent<engine::SphereCollider>();
        pickupVolume->setTrigger(true);
        pickupVolume->setRadius(1.25f);
        engine::GameObject* swingObject = world.create("Swing", boyObject);
        swing = swingObject->addComponent<game::FlipbookEffect>();
        swing->duration = 0.35f;
        engine::GameObject* sword = world.create("Sword", boyObject);
        swordMesh = sword->addComponent<engine::MeshFilter>();
        swordRenderer = sword->addComponent<engine::MeshRenderer>();
    }
    // The body runs before any member is destroyed, so the progress is dropped while its folder
    // still exists and the next test does not inherit it.
    ~WeaponWorld() { game::GameState::dropCurrentSaveData(); }

    // The modifier, wired to every part, on an object of the boy that wakes once it is wired; it
    // starts at the next frame.
    game::WeaponModifier* addModifier(std::shared_ptr<engine::Material> swingMaterial = nullptr,
                                      std::shared_ptr<engine::Material> stabMaterial = nullptr,
                                      std::vector<engine::MeshRenderer*> swingEffects = {},
                                      engine::MeshRenderer* stabEffect = nullptr) {
        engine::GameObject* holder = world.create("Weapon Holder", boyObject);
        // A component added to an active object would wake at once, with its pointers still null.
        // The holder is therefore off until the last pointer is set, and new wiring belongs
        // between the two setActive calls.
        holder->setActive(false);
        modifier = holder->addComponent<game::WeaponModifier>();
        modifier->boy = boy;
        modifier->playerState = state;
        modifier->playerAttack = attack;
        modifier->playerMovement = swipe;
        modifier->playerMovement2 = press;
        modifier->playerCharge = charge;
        modifier->pickupCollider = pickupVolume;
        modifier->weaponSwings = {swing};
        modifier->weaponMeshFilter = swordMesh;
        modifier->weaponMeshRenderer = swordRenderer;
        // Only this function's copy of the pointer is moved, so a test that keeps its own can
        // compare it with the material a renderer ends up with. Left out, both materials are null.
        modifier->weaponSwingMaterial = std::move(swingMaterial);
        modifier->weaponStabMaterial = std::move(stabMaterial);
        for (engine::MeshRenderer* effect : swingEffects) modifier->swingEffects.push_back(effect);
        modifier->stabEffect = stabEffect;
        kinds.assignTo(*modifier);
        holder->setActive(true);
        // Each call makes another holder under the boy, and the member names the newest modifier
        // only.
        return modifier;
    }

    // Asks the animator and not the animation component, so it shows the value that really arrived
    // there.
    float attackSpeedShown() const { return animator->getFloat(animation->attackSpeedAnimatorKey); }
};

}  // namespace weapon_test
