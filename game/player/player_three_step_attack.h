#pragma once
// PlayerThreeStepAttack: the boy's three-step sword combo. The animation says which step plays
// (its combo states) and when a swing lands (the clip's `attack` event); this component then
// sets the targeting's cone for the step and, at the hit, strikes up to kMaxTargets enemies in
// the cone, most directly ahead first.
//
// Damage: a roll from minAttackDamage to maxAttackDamage (both included). A destructable takes
// the roll; otherwise the third step hits its first target strike3Multiplier times as hard and
// the others for the roll, and steps 0..2 hit target i for attackCleave^i of it (rounded, halves
// to even). Knock-back is knockbackAmount, ten times that in the third step. A breakable object
// (not on the "Enemy" layer, with at most two random drops) destroyed by a hit drops
// spawnMaxChange more.
//
// Each Damageable is struck once per swing however many colliders it has, a switched-off (dead)
// one not at all.
#include <array>
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/physics/damageable.h"
#include "game/player/player_animation.h"

namespace engine {
class ParticleSystem;
class Template;
}  // namespace engine

namespace game {

class AttackShake;
class Boy;
class OutlineEffect;
class PlayerTargeting;

class PlayerThreeStepAttack : public engine::Component, public PlayerAnimation::Callback {
public:
    static constexpr int kMaxTargets = 5;
    static constexpr float kHitShake = 0.5f;
    static constexpr float kChargeHitForce = 40.0f;
    static constexpr float kThirdSwingDelay = 0.3f;  // seconds of game time

    // Told about the damage the sword dealt.
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onEnemyDamaged(float damage) = 0;
    };

    // Settings (level data; the equipped weapon rewrites the weapon values).
    int32_t minAttackDamage = 100;
    int32_t maxAttackDamage = 100;
    float strike3Multiplier = 2;
    float knockbackAmount = 5;
    int32_t spawnMaxChange = 0;
    float chargeDamageMultiplier = 1;
    float rangeCombo1 = 5;
    float rangeCombo2 = 5;
    float rangeCombo3 = 7;
    float angleCombo1 = 65;
    float angleCombo2 = 65;
    float angleCombo3 = 40;
    float attackCleave = 0.5f;  // 0..1
    engine::Ref<Boy> boy;
    engine::Ref<engine::GameObject> playerTransform;  // the boy's facing
    engine::Ref<AttackShake> cameraShake;
    engine::Ref<OutlineEffect> outline;
    engine::Ref<engine::ParticleSystem> hitParticles;
    const engine::Template* hitEffect = nullptr;
    const engine::Template* swingEffect1 = nullptr;
    const engine::Template* swingEffect2 = nullptr;
    const engine::Template* swingEffect3 = nullptr;

    // What the sword has done since the level started, for the run report.
    struct Record {
        int hits = 0;                      // strikes that dealt damage
        int targetsDestroyed = 0;          // struck down by the sword
        std::array<int, 3> stepsEntered{};  // times each combo step began
        int highestStep = 0;
    };

    // State.
    int comboState = 0;  // the step now playing, 0..3
    Record record;

    void registerCallback(Callback* callback) { callbacks_.add(callback); }
    void removeCallback(Callback* callback) { callbacks_.remove(callback); }

    // The hit that ends a swipe charge: the first target in the cone, with a fixed force.
    void performPushbackAttack();
    // The hit of a swing.
    void damageAllEnemies();
    float calculateAttackDamage(int enemyIndex, Damageable::Type enemyType);
    float calculateForce() const;
    void damageEnemy(Damageable& enemy, float damage, std::optional<float> overrideForce = std::nullopt);

    void onComboAnimationStateEnter(int number);
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(PlayerAnimation::AnimationEvent eventType) override;

    // The targeting and animation of the boy (nullptr when missing).
    PlayerTargeting* targeting() const;
    PlayerAnimation* animation() const;

    void start() override;

    static void declareFields(engine::Fields<PlayerThreeStepAttack>& f);

private:
    void setCone(float range, float angle);
    engine::GameObject* spawnSwingEffect(const engine::Template* effect);
    engine::Routine showThirdSwing(engine::Ref<engine::GameObject> effect);
    void playSwingSound();
    void maybeRaiseDrops(Damageable& target, float damage);

    engine::CallbackList<Callback> callbacks_;
};

}  // namespace game
