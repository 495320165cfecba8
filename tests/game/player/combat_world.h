#pragma once
// A headless arena for the sword tests: the boy at the origin facing +z with his animation (an
// animator whose one state never consumes a trigger, so triggers can be read back), sounds that
// write down what they play, targeting through a box volume, the combo attack, the super power
// with a force field that writes down what it is told, and the tap attack. Targets are objects
// with a "Hitbox" child carrying the colliders and the Damageable, as enemies are built; every hit
// they take is written down.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/screen.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/foundation/outline_effect.h"
#include "game/physics/box_probe.h"
#include "game/physics/damageable.h"
#include "game/physics/drop_spawner.h"
#include "game/player/attack_shake.h"
#include "game/player/boy.h"
#include "game/player/player_animation.h"
#include "game/player/player_sounds.h"
#include "game/player/player_tap_to_attack.h"
#include "game/player/player_targeting.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"
#include "game/player/super_power_field.h"
#include "tests/support/test_world.h"

namespace combat_test {

// One hit as a target heard it.
struct Hit {
    std::string target;
    float amount = 0;
    float force = 0;
};

class HitLog : public engine::Component, public game::Damageable::Callback {
public:
    explicit HitLog(std::vector<Hit>& hits) : hits_(hits) {}
    void onDamage(game::Damageable& target, float amount, const game::Pushback& pushback,
                  std::span<const game::Damageable::Effect>) override {
        hits_.push_back({target.transform().parent()->gameObject().name(), amount, pushback.force});
    }
    void onDeath(game::Damageable& target) override {
        hits_.push_back({target.transform().parent()->gameObject().name() + " died", 0, 0});
    }

private:
    std::vector<Hit>& hits_;
};

// Sounds are written down instead of played.
class SoundLog : public game::AudioEffect {
public:
    std::vector<const game::SoundEffect*> played;
    void play() override { played.push_back(sound); }
};

class ShakeLog : public engine::Component, public game::AttackShake {
public:
    std::vector<float> shakes;
    void performShake(float amount) override { shakes.push_back(amount); }
};

// A force field that writes down what the super power tells it.
class FieldLog : public engine::Component, public game::SuperPowerField {
public:
    std::vector<std::string> calls;
    void setDepleteChargeWarningDuration(float seconds) override { calls.push_back("warningDuration " + num(seconds)); }
    void startGrowing(int level) override { calls.push_back("grow " + num(level)); }
    void updatePowerIndicators(int level) override { calls.push_back("indicators " + num(level)); }
    void startDepleteChargeWarning() override { calls.push_back("warn"); }
    void stopDepleteChargeWarning() override { calls.push_back("unwarn"); }
    void developerCheatActive(bool active) override { calls.push_back(active ? "cheat on" : "cheat off"); }

private:
    static std::string num(double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

class CountingDrops : public engine::Component, public game::DropSpawner {
public:
    int32_t listSize = 0;
    void spawnDrop() override {}
    int32_t randomDropCount() const override { return listSize; }
};

struct CombatWorld {
    static constexpr int kEnemyLayer = 9;

    testing_support::TestWorld world{testing_support::TestWorld::withPhysics};
    engine::AnimatorController controller;
    game::SoundEffect swingSound;
    game::SoundEffect hitSound;
    std::vector<Hit> hits;

    engine::GameObject* boyObject = nullptr;
    engine::GameObject* body = nullptr;  // the turning mesh root: its forward is "ahead"
    game::Boy* boy = nullptr;
    engine::Animator* animator = nullptr;
    game::PlayerAnimation* animation = nullptr;
    SoundLog* sounds = nullptr;
    game::BoxProbe* range = nullptr;
    game::OutlineEffect* outline = nullptr;
    game::PlayerTargeting* targeting = nullptr;
    game::PlayerThreeStepAttack* attack = nullptr;
    ShakeLog* shake = nullptr;
    game::SuperPower* power = nullptr;
    FieldLog* field = nullptr;
    game::Damageable* boyHealth = nullptr;
    game::PlayerTapToAttack* tap = nullptr;

    CombatWorld() {
        engine::Screen::setSize(1920, 1080);
        world.script().screenSize(0, 1920, 1080);
        using Type = engine::AnimatorController::ParameterType;
        for (const char* trigger : {"TriggerAttack1", "TriggerAttack2", "TriggerAttack3", "Shield"}) {
            controller.parameters.push_back({trigger, Type::Trigger, {}});
        }
        engine::AnimatorController::State idle;
        idle.name = "Idle";
        idle.loop = true;
        controller.states = {idle};

        boyObject = world.create("Boy");
        body = world.create("Body", boyObject);
        animator = body->addComponent<engine::Animator>();
        animator->setController(&controller);
        animation = body->addComponent<game::PlayerAnimation>();
        animation->animator = animator;
        animation->shieldAnimatorKey = engine::Animator::stringToHash("Shield");

        sounds = boyObject->addComponent<SoundLog>();
        auto* playerSounds = boyObject->addComponent<game::PlayerSounds>();
        playerSounds->audioEffect = sounds;
        playerSounds->swordSwingSound = &swingSound;
        playerSounds->swordHitSound = &hitSound;

        engine::GameObject* rangeObject = world.create("Targeting Range", boyObject);
        range = rangeObject->addComponent<game::BoxProbe>();
        range->size = {30, 4, 30};
        range->layerMask = engine::Layers::bit(kEnemyLayer);

        engine::GameObject* camera = world.create("Main Camera");
        outline = camera->addComponent<game::OutlineEffect>();
        shake = camera->addComponent<ShakeLog>();

        boy = boyObject->addComponent<game::Boy>();
        boyHealth = boyObject->addComponent<game::Damageable>();
        boyHealth->maxHealth = 300;
        boyHealth->setHealth(300);
        boyHealth->type = game::Damageable::Type::enemy;

        targeting = boyObject->addComponent<game::PlayerTargeting>();
        targeting->boy = boy;
        targeting->outline = outline;
        targeting->targetingRange = range;
        targeting->playerRotation = body;
        targeting->maxDistance = 5;  // the first step's reach, as the level sets it
        targeting->maxAngle = 65;

        attack = boyObject->addComponent<game::PlayerThreeStepAttack>();
        attack->boy = boy;
        attack->playerTransform = body;
        attack->cameraShake = shake;
        attack->outline = outline;

        field = boyObject->addComponent<FieldLog>();
        power = boyObject->addComponent<game::SuperPower>();
        power->boy = boy;
        power->forceField = field;

        tap = boyObject->addComponent<game::PlayerTapToAttack>();
        tap->animation = animation;
        tap->superPower = power;

        boy->animation = animation;
        boy->sounds = playerSounds;
        boy->attack = attack;
        boy->targeting = targeting;
        boy->tapAttack = tap;
        world.step();
    }

    // A target `distance` ahead of the boy and `degrees` to the right of straight ahead.
    game::Damageable* target(const std::string& name, float distance, float degrees, float health = 100000,
                             game::Damageable::Type type = game::Damageable::Type::enemy) {
        const float radians = degrees * 3.14159265f / 180.0f;
        return targetAt(name, {distance * std::sin(radians), 0, distance * std::cos(radians)}, health, type);
    }
    game::Damageable* targetAt(const std::string& name, const engine::Vector3& position, float health = 100000,
                               game::Damageable::Type type = game::Damageable::Type::enemy) {
        engine::GameObject* root = world.create(name);
        root->transform().setPosition(position);
        engine::GameObject* hitbox = world.create("Hitbox", root);
        hitbox->setLayer(kEnemyLayer);
        hitbox->addComponent<engine::SphereCollider>()->setRadius(0.3f);
        auto* damageable = hitbox->addComponent<game::Damageable>();
        damageable->maxHealth = health;
        damageable->setHealth(health);
        damageable->type = type;
        damageable->registerCallback(hitbox->addComponent<HitLog>(hits));
        return damageable;
    }

    // The step the animation reports, as its combo states do.
    void enterCombo(int step) { animation->setInComboState(step); }
    // The clip's hit frame.
    void swing() { animation->animationEventAttack(); }

    double at(double seconds) const { return world.time().unscaledTime + seconds; }
};

}  // namespace combat_test
