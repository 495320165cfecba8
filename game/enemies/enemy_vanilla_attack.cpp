/*
 * Runs a melee attack from two sources of calls: the probe sets and clears attackTarget, and
 * update() decides when to strike it. With an animation, update() only starts the swing, and the
 * blow comes back later through onAnimationEvent(); without one, update() strikes directly. Both
 * paths end in damageTarget(). The hub supplies animation, movement, health and sounds, and each
 * is looked up again when needed, so a missing one only drops its own part.
 */
#include "game/enemies/enemy_vanilla_attack.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/enemies/animation_listening.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_sounds.h"

namespace game {

void EnemyVanillaAttack::declareFields(engine::Fields<EnemyVanillaAttack>& f) {
    f.field("damage", &EnemyVanillaAttack::damage)
        .field("cooldownTime", &EnemyVanillaAttack::cooldownTime)
        .field("pushbackForce", &EnemyVanillaAttack::pushbackForce)
        .field("canWalkWhileAttacking", &EnemyVanillaAttack::canWalkWhileAttacking)
        .field("damageEffects", &EnemyVanillaAttack::damageEffects)
        .field("onHitParticles", &EnemyVanillaAttack::onHitParticles)
        .field("attackTargetsProbe", &EnemyVanillaAttack::attackTargetsProbe)
        .field("enemy", &EnemyVanillaAttack::enemy);
    f.operation("damageCurrentTarget", &EnemyVanillaAttack::damageCurrentTarget)
        .operation("onAttackAnimationHit", &EnemyVanillaAttack::onAttackAnimationHit)
        .operation("onAttackAnimationEnd", &EnemyVanillaAttack::onAttackAnimationEnd)
        .operation("setMovementInhibited", &EnemyVanillaAttack::setMovementInhibited);
}

EnemyAnimation* EnemyVanillaAttack::animation() const {
    Enemy* hub = enemy.get();
    return hub ? hub->animation.get() : nullptr;
}

EnemyMovement* EnemyVanillaAttack::movement() const {
    Enemy* hub = enemy.get();
    return hub ? hub->movement.get() : nullptr;
}

// An enemy without a hub or health counts as alive.
bool EnemyVanillaAttack::enemyIsDead() const {
    Enemy* hub = enemy.get();
    EnemyHealth* health = hub ? hub->health.get() : nullptr;
    return health && health->isDead();
}

void EnemyVanillaAttack::onEnable() { listenTo(listeningTo_, animation(), this); }

void EnemyVanillaAttack::start() {
    listenTo(listeningTo_, animation(), this);
    // onDisable() does not undo this registration, so probe calls can still arrive while the
    // component is off.
    if (LayerProbe* probe = attackTargetsProbe.get()) probe->registerCallback(this);
}

void EnemyVanillaAttack::onDisable() {
    stopListening(listeningTo_, this);
    // A swing cut short here may never report its end, so the stop has to be given back now.
    setMovementInhibited(false);
}

void EnemyVanillaAttack::onProbeEnter(LayerProbe&, engine::Collider& other) {
    if (!isActiveAndEnabled()) return;
    Damageable* target = other.gameObject().getComponent<Damageable>();
    if (!target) return;
    attackTarget = target;
    // Every Damageable that enters restarts this wait, even if an earlier one had nearly run out.
    if (!animation()) cooldown = cooldownTime;  // the first blow waits a full cooldown
}

void EnemyVanillaAttack::onProbeExit(LayerProbe&, engine::Collider& other) {
    // Heard even while switched off, so a target that left meanwhile is not struck on return.
    Damageable* target = other.gameObject().getComponent<Damageable>();
    // Someone else leaving must not clear the target: if A enters, then B, and A leaves, B stays
    // the target.
    if (target && attackTarget.get() == target) attackTarget = nullptr;
}

void EnemyVanillaAttack::update() {
    // Repeated each frame so that an animation the hub gains after start() is still passed to
    // listenTo().
    listenTo(listeningTo_, animation(), this);
    if (enemyIsDead()) return;
    cooldown = std::max(cooldown - engine::time().deltaTime, 0.0f);
    // The small margin ends the wait slightly early: with 0.02 s left, a frame of 0.016 s leaves
    // 0.004, which is below 0.01 and counts as ready.
    if (!attackTarget || cooldown >= kReadyCooldown) return;
    if (EnemyAnimation* swing = animation()) {
        if (!canWalkWhileAttacking) setMovementInhibited(true);
        swing->attack();
    } else {
        damageCurrentTarget();
    }
    // Counted from the start of the swing, not from its hit, so the clip's length is part of the
    // cooldown.
    cooldown = cooldownTime;
    if (EnemyMovement* steering = movement()) steering->randomizeOffsets();
}

void EnemyVanillaAttack::damageTarget(Damageable* target) {
    // Checked again here because a clip's hit event can arrive after the enemy died in mid-swing.
    if (enemyIsDead() || !target) return;
    target->takeDamage(static_cast<float>(damage), Pushback{transform().position(), pushbackForce}, damageEffects);
    if (engine::ParticleSystem* particles = onHitParticles.get()) particles->play();
}

void EnemyVanillaAttack::onAttackAnimationEnd() {
    if (!canWalkWhileAttacking) setMovementInhibited(false);
}

void EnemyVanillaAttack::setMovementInhibited(bool inhibited) {
    if (inhibited) {
        stop_.hold(movement());
    } else {
        stop_.release();
    }
    // Read back from the hold instead of copied from the argument: without a movement nothing is
    // held and this stays false.
    movementInhibited = stop_.held();
}

void EnemyVanillaAttack::onAnimationEvent(EnemyAnimation::AnimationEvent event) {
    if (!isActiveAndEnabled()) return;
    using E = EnemyAnimation::AnimationEvent;
    // Either event lands a blow, so a clip that raises both strikes twice.
    if (event == E::hit || event == E::attack) {
        damageCurrentTarget();
    } else if (event == E::attackEnd) {
        onAttackAnimationEnd();
    }
}

void EnemyVanillaAttack::onAnimationState(bool enter, int32_t state) {
    EnemyAnimation* swing = animation();
    // The sound follows the entry into the attack state, not the trigger, so it starts together
    // with the clip.
    if (!enter || !swing || state != swing->attackState.value) return;
    Enemy* hub = enemy.get();
    if (EnemySounds* sounds = hub ? hub->sounds.get() : nullptr) sounds->playAttack();
}

}  // namespace game
