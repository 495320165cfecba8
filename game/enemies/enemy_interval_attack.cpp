/*
 * Splits a timed area blow in two: update() starts the swing, and the damage lands when the
 * animation reports its attack event. The aggro callbacks open and close the timer through
 * canAttack. damageTargets() reads the probe's list at the event, not when the swing began, so it
 * is the targets' place at that moment that counts.
 */
#include "game/enemies/enemy_interval_attack.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/particle_system.h"
#include "game/enemies/animation_listening.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_sounds.h"
#include "game/physics/damage_targets.h"
#include "game/physics/layer_probe.h"

namespace game {

void EnemyIntervalAttack::declareFields(engine::Fields<EnemyIntervalAttack>& f) {
    f.field("enemy", &EnemyIntervalAttack::enemy)
        .field("damage", &EnemyIntervalAttack::damage)
        .field("pushbackForce", &EnemyIntervalAttack::pushbackForce)
        .field("intervalTime", &EnemyIntervalAttack::intervalTime)
        .field("offsetTime", &EnemyIntervalAttack::offsetTime)
        .field("randomizeTime", &EnemyIntervalAttack::randomizeTime)
        .field("damageHitEffects", &EnemyIntervalAttack::damageHitEffects)
        .field("attackProbe", &EnemyIntervalAttack::attackProbe)
        .field("damageParticles", &EnemyIntervalAttack::damageParticles)
        .field("enableOnAttack", &EnemyIntervalAttack::enableOnAttack);
    f.operation("attack", &EnemyIntervalAttack::attack)
        .operation("onAttackAnimationHit", &EnemyIntervalAttack::onAttackAnimationHit)
        .operation("damageTargets", &EnemyIntervalAttack::damageTargets);
}

EnemyAnimation* EnemyIntervalAttack::animation() const {
    Enemy* hub = enemy.get();
    return hub ? hub->animation.get() : nullptr;
}

float EnemyIntervalAttack::randomOffset() const { return engine::sharedRandom().range(-randomizeTime, randomizeTime); }

void EnemyIntervalAttack::start() {
    Enemy* hub = enemy.get();
    // onDisable() does not undo this registration, only the animation's.
    if (EnemyAggro* aggro = hub ? hub->aggro.get() : nullptr) aggro->registerCallback(this);
    listenTo(listeningTo_, animation(), this);
}

void EnemyIntervalAttack::onEnable() {
    // Counts as if a blow had just fallen: enabled at 20 with offsetTime 2, intervalTime 5 and no
    // randomness, the first swing is due after 27. Each enabling restarts this wait.
    lastAttackTime = static_cast<float>(engine::time().timeSinceLevelLoad()) + offsetTime + randomOffset();
    listenTo(listeningTo_, animation(), this);
}

// Works from the remembered listeningTo_, not from the hub's present animation.
void EnemyIntervalAttack::onDisable() { stopListening(listeningTo_, this); }

void EnemyIntervalAttack::update() {
    // The timer is left alone without aggro, so an enemy that gains it after a long wait swings at
    // its next update.
    if (!canAttack) return;
    const float now = static_cast<float>(engine::time().timeSinceLevelLoad());
    if (now - lastAttackTime <= intervalTime) return;
    // With intervalTime 5 and randomizeTime 1 the next swing is due 4 to 6 seconds from now.
    // Counting from now means missed intervals are not made up.
    lastAttackTime = now + randomOffset();
    attack();
}

void EnemyIntervalAttack::attack() {
    if (EnemyAnimation* swing = animation()) swing->attack();
}

void EnemyIntervalAttack::onAnimationEvent(EnemyAnimation::AnimationEvent event) {
    // The check belongs here because onAttackAnimationHit() does not make it and is also offered
    // as an operation.
    if (isActiveAndEnabled() && event == EnemyAnimation::AnimationEvent::attack) onAttackAnimationHit();
}

void EnemyIntervalAttack::onAttackAnimationHit() {
    damageTargets();
    for (const auto& particles : damageParticles) {
        if (engine::ParticleSystem* system = particles.get()) system->play();
    }
    for (const auto& object : enableOnAttack) {
        if (engine::GameObject* shown = object.get()) shown->setActive(true);
    }
    Enemy* hub = enemy.get();
    if (EnemySounds* sounds = hub ? hub->sounds.get() : nullptr) sounds->playAttack();
}

void EnemyIntervalAttack::damageTargets() {
    LayerProbe* probe = attackProbe.get();
    const auto* objects = probe ? probe->objectsInside() : nullptr;
    if (!objects) return;
    // A copy, hitting each target once even when two of its colliders are inside.
    const std::vector<engine::Ref<engine::GameObject>> targets = *objects;
    std::vector<engine::Ref<Damageable>> hit;
    const Pushback pushback{transform().position(), pushbackForce};
    // A blow can kill, and a death can destroy objects and so change the probe's list in mid-loop;
    // hence the walk over the copy and the test of each entry just before its hit.
    for (const auto& object : targets) {
        engine::GameObject* inside = object.get();
        if (!inside || !inside->activeInHierarchy()) continue;
        Damageable* target = inside->getComponent<Damageable>();
        // Objects without a Damageable are passed over before firstHitOf(), which needs one to
        // compare with those already hit.
        if (!target || !firstHitOf(hit, *target)) continue;
        target->takeDamage(static_cast<float>(damage), pushback, damageHitEffects);
    }
}

}  // namespace game
