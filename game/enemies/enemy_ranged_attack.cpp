/*
 * Times, aims and releases an enemy's projectiles. Gaining aggro sets attackTarget, which lets the
 * per-frame updateAttack test the wait and the facing and then call beginAttack. That starts the
 * attack clip, whose hit event calls spawnProjectile; without an animation the projectile leaves
 * at once. Settings changed on the health and rotation components are remembered here and put back
 * by the restore methods.
 */
#include "game/enemies/enemy_ranged_attack.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/enemies/animation_listening.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_rotation_movement.h"
#include "game/enemies/enemy_sounds.h"
#include "game/player/boy.h"

namespace game {

void EnemyRangedAttack::declareFields(engine::Fields<EnemyRangedAttack>& f) {
    f.field("projectileSpawnDistance", &EnemyRangedAttack::projectileSpawnDistance)
        .field("fireInterval", &EnemyRangedAttack::fireInterval)
        .field("fireIntervalRandomness", &EnemyRangedAttack::fireIntervalRandomness)
        .field("fireImmediatelyOnSight", &EnemyRangedAttack::fireImmediatelyOnSight)
        .field("disableRotationOnAttack", &EnemyRangedAttack::disableRotationOnAttack)
        .field("attackEndState", &EnemyRangedAttack::attackEndState)
        .field("mode", &EnemyRangedAttack::mode)
        .field("projectileTemplate", &EnemyRangedAttack::projectileTemplate)
        .field("enemy", &EnemyRangedAttack::enemy)
        .field("spawnPoint", &EnemyRangedAttack::spawnPoint);
    f.operation("updateAttack", &EnemyRangedAttack::updateAttack)
        .operation("beginAttack", &EnemyRangedAttack::beginAttack)
        .operation("setFireTime", &EnemyRangedAttack::setFireTime)
        .operation("spawnProjectile", &EnemyRangedAttack::spawnProjectile);
}

EnemyAnimation* EnemyRangedAttack::animation() const {
    Enemy* hub = enemy.get();
    return hub ? hub->animation.get() : nullptr;
}

engine::Transform& EnemyRangedAttack::body() const {
    Enemy* hub = enemy.get();
    return hub ? hub->transform() : transform();
}

engine::GameObject* EnemyRangedAttack::aimTarget() const {
    Enemy* hub = enemy.get();
    EnemyAggro* aggro = hub ? hub->aggro.get() : nullptr;
    if (engine::GameObject* own = aggro ? aggro->attackTarget.get() : nullptr) return own;
    return attackTarget.get();
}

void EnemyRangedAttack::start() {
    Enemy* hub = enemy.get();
    if (EnemyAggro* aggro = hub ? hub->aggro.get() : nullptr) aggro->registerCallback(this);
    // The first wait counts from here, so an enemy that gains aggro early still waits out the rest
    // of the interval.
    setFireTime();
    listenTo(listeningTo_, animation(), this);
}

void EnemyRangedAttack::onEnable() { listenTo(listeningTo_, animation(), this); }

// Once listening stops, the end state's exit can no longer arrive, so both borrowed settings are
// given back here.
void EnemyRangedAttack::onDisable() {
    stopListening(listeningTo_, this);
    restoreKnockback();
    restoreRotation();
}

void EnemyRangedAttack::setFireTime() {
    lastFireTime = engine::time().time;
    // Half the randomness falls on each side of the interval: with the defaults 5 and 1, the wait
    // is 4.5 to 5.5 seconds.
    fireTimeRandomness = engine::sharedRandom().range(-fireIntervalRandomness, fireIntervalRandomness) * 0.5f;
}

void EnemyRangedAttack::onGotAggro(EnemyAggro&) {
    Boy* boy = Boy::instance();
    attackTarget = boy ? &boy->gameObject() : nullptr;
    // Restarting the wait delays the first shot. With a wait of 5 and the last reset at 0, aggro
    // at 20 can shoot at 20 when the flag is set, else at 25; aggro at 2 can shoot at 5 or at 7.
    if (!fireImmediatelyOnSight) setFireTime();
}

void EnemyRangedAttack::updateAttack() {
    // attackTarget gates the attack even when the aggro has its own target to aim at, so losing
    // aggro stops new shots.
    if (!attackTarget) return;
    if (engine::time().time - lastFireTime < fireInterval + fireTimeRandomness) return;
    engine::GameObject* aim = aimTarget();
    if (!aim) return;
    engine::Transform& self = body();
    const engine::Vector3 forward = self.forward();
    // Measuring from one unit behind is more lenient at close range. A target 1 ahead and 0.8 to
    // the side gives a cosine of about 0.78 from the body but 0.93 from behind it, which passes. A
    // failed test leaves the timer alone, so the shot comes as soon as the enemy faces its aim.
    const engine::Vector3 direction = (aim->transform().position() - (self.position() - forward)).normalized();
    if (engine::Vector3::dot(direction, forward) >= kFacingCosine) beginAttack();
}

void EnemyRangedAttack::beginAttack() {
    // Reset at the decision, not at the hit event; otherwise updateAttack would begin another
    // attack on the next frame.
    setFireTime();
    EnemyAnimation* shot = animation();
    if (!shot) {
        spawnProjectile();
        return;
    }
    shot->attack();
    Enemy* hub = enemy.get();
    if (EnemyHealth* health = hub ? hub->health.get() : nullptr) {
        // Saved just once: a second attack starting before the first is restored would otherwise
        // store the false set here and lose the real setting.
        if (!savedKnockback_) savedKnockback_ = health->knockbackFromBigHits;
        health->knockbackFromBigHits = false;
    }
}

engine::Vector3 EnemyRangedAttack::spawnPosition() const {
    if (engine::GameObject* point = spawnPoint.get()) return point->transform().position();
    const engine::Transform& self = body();
    return self.position() + self.forward() * projectileSpawnDistance;
}

engine::Quaternion EnemyRangedAttack::projectileRotation(const engine::Vector3& from) {
    engine::GameObject* aim = aimTarget();
    // Firing forward, or having nothing to aim at, uses the body's rotation and leaves
    // targetPosition unchanged.
    if (!aim || mode == Mode::fireForward) return body().rotation();
    targetPosition = aim->transform().position();
    engine::Vector3 direction = targetPosition - from;
    // Lifts the aim by 1, then limits the height difference to 4 either way: a level target gives
    // 1, one 6 above gives 7 and is cut to 4. The limit is on height, not angle, so near targets
    // can still be shot at steeply.
    direction.y = std::clamp(direction.y + kAimLift, -kMaxAimHeight, kMaxAimHeight);
    return engine::Quaternion::lookRotation(direction.normalized(), engine::Vector3::up());
}

engine::GameObject* EnemyRangedAttack::spawnProjectile() {
    if (!projectileTemplate) return nullptr;
    const engine::Vector3 position = spawnPosition();
    const engine::Quaternion rotation = projectileRotation(position);
    engine::GameObject* projectile = engine::instantiate(*projectileTemplate, gameObject().scene());
    if (!projectile) return nullptr;
    projectile->transform().setPositionAndRotation(position, rotation);
    Enemy* hub = enemy.get();
    // Reached just when a projectile was made, so a missing template or failed creation stays
    // silent.
    if (EnemySounds* sounds = hub ? hub->sounds.get() : nullptr) sounds->playAttack();
    return projectile;
}

void EnemyRangedAttack::onAnimationEvent(EnemyAnimation::AnimationEvent event) {
    // Any hit event fires, whether or not beginAttack started the clip.
    if (isActiveAndEnabled() && event == EnemyAnimation::AnimationEvent::hit) spawnProjectile();
}

void EnemyRangedAttack::onAnimationState(bool enter, int32_t state) {
    if (state != attackEndState.value) return;
    Enemy* hub = enemy.get();
    if (enter) {
        if (!disableRotationOnAttack) return;
        EnemyRotationMovement* rotation = hub ? hub->rotationMovement.get() : nullptr;
        // A rotation movement that was already off is not recorded, so leaving the state does not
        // switch it on.
        if (rotation && rotation->enabled()) {
            rotation->setEnabled(false);
            rotationSwitchedOff_ = true;
        }
        return;
    }
    restoreRotation();
    restoreKnockback();
}

void EnemyRangedAttack::restoreKnockback() {
    if (!savedKnockback_) return;
    Enemy* hub = enemy.get();
    if (EnemyHealth* health = hub ? hub->health.get() : nullptr) health->knockbackFromBigHits = *savedKnockback_;
    // Cleared even when the health is gone, so the next attack saves a fresh value.
    savedKnockback_.reset();
}

void EnemyRangedAttack::restoreRotation() {
    if (!rotationSwitchedOff_) return;
    rotationSwitchedOff_ = false;
    Enemy* hub = enemy.get();
    if (EnemyRotationMovement* rotation = hub ? hub->rotationMovement.get() : nullptr) rotation->setEnabled(true);
}

}  // namespace game
