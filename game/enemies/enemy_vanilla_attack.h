#pragma once
// EnemyVanillaAttack: the melee swing. The latest Damageable to enter attackTargetsProbe is the
// target (leaving clears it). Each frame the cooldown runs down; with a target and the cooldown
// over, an enemy without animation hits at once, one with animation stops (unless it may walk
// while attacking) and fires its attack trigger, and the hit lands at the clip's hit or attack
// event, on whoever is the target by then: only leaving the probe saves the boy. An enemy without
// animation waits a full cooldown after a target enters before its first blow.
//
// The stop it takes on the movement is released at the clip's attack end and when the component
// is switched off, so an enemy switched off mid-swing walks again afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/movement_inhibit.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class Enemy;
class EnemyMovement;

class EnemyVanillaAttack : public engine::Component, public LayerProbe::Callback, public EnemyAnimation::Callback {
public:
    static constexpr float kReadyCooldown = 0.01f;

    // Settings (level data).
    int32_t damage = 500;
    float cooldownTime = 1.8f;
    float pushbackForce = 20;
    bool canWalkWhileAttacking = false;
    std::vector<Damageable::Effect> damageEffects;
    engine::Ref<engine::ParticleSystem> onHitParticles;
    engine::Ref<LayerProbe> attackTargetsProbe;
    engine::Ref<Enemy> enemy;

    // State.
    float cooldown = 0;
    engine::Ref<Damageable> attackTarget;
    bool movementInhibited = false;  // holds one stop of the movement

    Damageable* getAttackTarget() const { return attackTarget.get(); }
    void setAttackTarget(Damageable* target) { attackTarget = target; }
    void damageCurrentTarget() { damageTarget(attackTarget.get()); }
    void damageTarget(Damageable* target);
    void onAttackAnimationHit() { damageCurrentTarget(); }
    void onAttackAnimationEnd();
    void setMovementInhibited(bool inhibited);

    // LayerProbe::Callback.
    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    // EnemyAnimation::Callback.
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent event) override;
    void onAnimationState(bool enter, int32_t state) override;
    void onAnimationCustomEvent(const std::string&) override {}

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<EnemyVanillaAttack>& f);

private:
    bool enemyIsDead() const;
    EnemyAnimation* animation() const;
    EnemyMovement* movement() const;

    engine::Ref<EnemyAnimation> listeningTo_;
    MovementInhibit stop_;
};

}  // namespace game
