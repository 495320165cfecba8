#pragma once
// EnemyIntervalAttack: a timed area blow. While the enemy holds strong aggro it fires its attack
// trigger every intervalTime seconds (offset and randomised per blow); at the clip's attack event
// every Damageable inside attackProbe is hit, the damage particles play, the enableOnAttack objects
// are switched on and the attack sound plays. An enemy without animation never swings.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_animation.h"
#include "game/physics/damageable.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class Enemy;
class LayerProbe;

class EnemyIntervalAttack : public engine::Component, public EnemyAnimation::Callback, public EnemyAggro::Callback {
public:
    // Settings (level data).
    engine::Ref<Enemy> enemy;
    int32_t damage = 100;
    float pushbackForce = 20;
    float intervalTime = 5;
    float offsetTime = 0;
    float randomizeTime = 0;
    std::vector<Damageable::Effect> damageHitEffects;
    engine::Ref<LayerProbe> attackProbe;  // keeps the list of the objects inside
    std::vector<engine::Ref<engine::ParticleSystem>> damageParticles;
    std::vector<engine::Ref<engine::GameObject>> enableOnAttack;

    // State.
    float lastAttackTime = 0;  // seconds since the level loaded
    bool canAttack = false;

    // Fires the attack trigger.
    void attack();
    // What the clip's attack event does.
    void onAttackAnimationHit();
    void damageTargets();

    void onGotAggro(EnemyAggro&) override { canAttack = true; }
    void onLostAggro(EnemyAggro&) override { canAttack = false; }

    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent event) override;
    void onAnimationState(bool, int32_t) override {}
    void onAnimationCustomEvent(const std::string&) override {}

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<EnemyIntervalAttack>& f);

private:
    EnemyAnimation* animation() const;
    float randomOffset() const;

    engine::Ref<EnemyAnimation> listeningTo_;
};

}  // namespace game
