/*
 * Steers an enemy by choosing a speed and heading from what it follows or its wander point,
 * smoothing both and handing them to the Levitating body. update() settles the dust first, then
 * the model's turn, then the default steering, so the dust shown in a frame rests on the
 * steering's choice from the frame before. setTarget keeps its smoothing rates in movementVelocity
 * and rotationVelocity from call to call, so two calls in one frame advance the smoothing twice.
 * Probe and animation callbacks change following and inSurprisedState, which the next update then
 * reads.
 */
#include "game/enemies/enemy_movement.h"

#include <cmath>
#include <limits>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/smooth_damp.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/enemies/aggro_state.h"
#include "game/enemies/enemy.h"
#include "game/enemies/hiding_state.h"
#include "game/enemies/sibling.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"

namespace game {
namespace {

// Passed to both smoothing functions as the limit on the rate of change, so the smoothing times
// alone shape how fast speed and heading move.
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
// Below this time scale the game counts as paused: setTarget holds the heading, and the model
// stops turning unless ignoreTimeScale is set.
constexpr float kFrozenTimeScale = 0.01f;
constexpr float kSpeedTolerance = 0.01f;
constexpr float kHeadingTolerance = 1.0f;  // degrees
// A margin over movementSpeed, so ordinary running does not count as sliding: at speed 4 the body
// must exceed 4.4, as after a hard push.
constexpr float kSlideSpeedFactor = 1.1f;
// A flattened direction shorter than this gives no dependable heading, so the model keeps the
// rotation it has.
constexpr float kShortestLook = 0.01f;
constexpr float kLookTurnRate = 10.0f;  // degrees per second per second of rotationTime

}  // namespace

engine::Vector3 EnemyMovement::position() const { return transform().position(); }

EnemyAnimation* EnemyMovement::animation() const {
    Enemy* hub = enemy.get();
    return hub ? hub->animation.get() : nullptr;
}

// setTarget smooths the speed with this, so an enemy that ignores the time scale still speeds up
// and brakes during slow motion.
float EnemyMovement::timeScaleDeltaTime() const {
    const engine::Time& t = engine::time();
    return ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
}

void EnemyMovement::start() {
    engine::Random& random = engine::sharedRandom();
    // Scales the authored speed once per enemy so that a group does not move in step: 4 becomes
    // something from 3.2 to 4.8. Later reads of movementSpeed see the scaled value.
    movementSpeed *= random.range(0.8f, 1.2f);
    randomizeWanderTarget();
    randomizeOffsets();
}

void EnemyMovement::update() {
    updateSlideParticles();
    if (enableLookRotation) updateLookRotation();
    if (!enableDefaultBehavior) {
        // A behaviour drives the body; the dust is then its call alone.
        steeringShowsSlideParticles = false;
        return;
    }
    // Stored rather than applied here; updateSlideParticles picks it up at the top of the next
    // update.
    steeringShowsSlideParticles = showSlideParticles();
    if (EnemyAnimation* a = animation()) {
        // The animation gets a share of full speed, held to 0..1: a velocity of 2 at movementSpeed
        // 4 gives 0.5, and a push beyond full speed still gives 1. A movementSpeed of 0 would
        // otherwise divide by zero.
        const float ratio = movementSpeed > 0 ? getCurrentVelocity() / movementSpeed : 0.0f;
        a->setSpeed(engine::mathf::clamp01(ratio));
    }
    setTarget(targetMovementSpeed(), targetMovementRotation());
    // The roll is made per frame, not per second, so the pace follows the frame rate: at 60 frames
    // a second it comes up about once in two seconds.
    if (engine::sharedRandom().range(0, kWanderRerollOdds) == 1) {
        randomizeWanderTarget();
        randomizeOffsets();
    }
}

void EnemyMovement::updateSlideParticles() {
    engine::ParticleSystem* dust = slideParticles.get();
    if (!dust) return;
    // Any of three reasons turns the dust on. The speed test works even with the default steering
    // off, so a pushed enemy raises dust whoever is driving it.
    const bool fast = getCurrentVelocity() > kSlideSpeedFactor * movementSpeed;
    dust->setEmissionEnabled(alwaysShowSlideParticles || steeringShowsSlideParticles || fast);
}

bool EnemyMovement::showSlideParticles() const {
    if (!following || inSurprisedState) return false;
    return angleToTarget() <= kOutOfViewAngle;
}

void EnemyMovement::updateLookRotation() {
    engine::GameObject* model = meshRotation.get();
    if (!model) return;
    const engine::Time& t = engine::time();
    if (!ignoreTimeScale && t.timeScale < kFrozenTimeScale) return;
    engine::Vector3 direction;
    // An explicit lookTarget wins over the direction of travel, which lets an enemy face one way
    // while moving another.
    if (lookTarget) {
        direction = *lookTarget - position();
    } else if (Levitating* body = levitating.get()) {
        direction = body->movement();
    }
    // Height is dropped before the length test, so the model does not tilt towards higher or lower
    // targets, and a target straight above counts as no direction.
    direction.y = 0;
    if (direction.magnitude() < kShortestLook) return;
    engine::Transform& turned = model->transform();
    const engine::Quaternion target = engine::Quaternion::lookRotation(direction, turned.up());
    // A longer rotationTime turns the model more slowly: at 0.3 the rate is 10 / 0.3, about 33
    // degrees per second. Zero or less would break the division, so the model then snaps to the
    // target.
    if (rotationTime > 0) {
        const float frame = ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
        turned.setRotation(engine::Quaternion::rotateTowards(turned.rotation(), target, frame * (kLookTurnRate / rotationTime)));
    } else {
        turned.setRotation(target);
    }
}

void EnemyMovement::setTarget(float speed, float rotation) {
    Levitating* body = levitating.get();
    if (!body) return;
    const float currentSpeed = body->getSpeed();
    float newSpeed = currentSpeed;
    // While any inhibitor is held the requested speed is ignored and the body brakes smoothly to 0
    // instead of stopping dead.
    if (inhibitMovement > 0) {
        // The smoothing function updates movementVelocity, which must survive until the next call;
        // resetting it each frame would make the motion jerky.
        newSpeed = engine::mathf::smoothDamp(currentSpeed, 0.0f, movementVelocity, speedChangeTime, kNoSpeedLimit,
                                             timeScaleDeltaTime());
    } else if (std::fabs(currentSpeed - speed) > kSpeedTolerance) {
        newSpeed = engine::mathf::smoothDamp(currentSpeed, speed, movementVelocity, speedChangeTime, kNoSpeedLimit,
                                             timeScaleDeltaTime());
    }
    const engine::Time& t = engine::time();
    const float currentAngle = body->getAngle();
    float newAngle = currentAngle;
    // A heading within 1 degree counts as reached, so the body does not keep hunting around it:
    // from 90, a request for 90.6 changes nothing.
    const bool keepHeading = t.timeScale < kFrozenTimeScale || inhibitRotation > 0 ||
                             std::fabs(engine::mathf::deltaAngle(currentAngle, rotation)) <= kHeadingTolerance;
    if (!keepHeading) {
        newAngle = engine::mathf::smoothDampAngle(currentAngle, rotation, rotationVelocity, rotationTime, kNoSpeedLimit,
                                                  t.deltaTime);
    }
    // Sent even when neither value changed, so the body gets a fresh movement on each call.
    body->setMovement(newAngle, newSpeed);
}

// Changes what the enemy follows. Null clears it before any other test, so stopping is never
// refused. A hiding enemy is brought out first, unless its aggro says it cannot be aggroed; then
// the request is dropped and following stays as it was. setFollowing skips these checks.
void EnemyMovement::startFollowing(engine::GameObject* object) {
    if (!object) {
        following = nullptr;
        return;
    }
    // Asking again for the same object ends here, so a repeated request does not call show()
    // again.
    if (following.get() == object) return;
    if (Enemy* hub = enemy.get()) {
        if (HidingState* hiding = sibling<HidingState>(hub->hiding)) {
            const AggroState* aggro = sibling<AggroState>(hub->aggro);
            if (aggro && !aggro->isAggroable()) return;
            hiding->show();
        }
    }
    following = object;
}

void EnemyMovement::pushback(const engine::Vector3& from, float force) {
    // Normalized before the height is removed, so a steep hit pushes less sideways. From a point 3
    // away and 4 below, the level part is 0.6: a force of 50 pushes with 30, while the big hit is
    // still judged on 50.
    engine::Vector3 direction = (position() - from).normalized();
    direction.y = 0;
    if (Levitating* body = levitating.get()) body->addForce(direction * force);
    if (force > kBigHitForce) {
        if (EnemyAnimation* a = animation()) a->bigHit();
    }
}

void EnemyMovement::randomizeOffsets() {
    engine::Random& random = engine::sharedRandom();
    randomTargetOffset = random.range(-10.0f, 10.0f);
    randomSpeedOffset = random.range(-0.2f, 0.2f);
}

void EnemyMovement::randomizeWanderTarget() {
    const engine::Vector3 here = position();
    // A wander target of exactly zero means none was chosen yet. That lets the first call pick a
    // point even with the boy far away.
    const bool chosenBefore = !(wanderTarget == engine::Vector3::zero());
    // Without a boy in the scene nobody is near, so a wanderer that has had its point stays.
    const Boy* boy = Boy::instance();
    const bool boyNear = boy && engine::Vector3::distance(boy->transform().position(), here) < wanderDistance;
    if (chosenBefore && !boyNear) {
        // Making its own position the target puts the enemy within stoppingDistance, so
        // targetMovementSpeed returns 0 and it idles far from the boy.
        wanderTarget = here;
        return;
    }
    engine::Random& random = engine::sharedRandom();
    // The point lies in a square, not a circle, so a corner can be about 7.07 away. It is measured
    // from the current position, so successive points let the enemy drift from where it started.
    const float dx = random.range(-kWanderRadius, kWanderRadius);
    const float dz = random.range(-kWanderRadius, kWanderRadius);
    wanderTarget = here + engine::Vector3{dx, 0.0f, dz};
}

engine::Vector3 EnemyMovement::followingPoint() const {
    const engine::Vector3 here = position();
    const engine::Vector3 point = following ? following->transform().position() : wanderTarget;
    // The target is brought to the enemy's own height, which makes targetDistance and
    // angleToTarget level measurements: a target straight overhead has distance 0.
    return {point.x, here.y, point.z};
}

float EnemyMovement::targetDistance() const { return engine::Vector3::distance(position(), followingPoint()); }

float EnemyMovement::angleToTarget() const {
    return engine::Vector3::angle(transform().forward(), followingPoint() - position());
}

// The order of the tests sets their priority: surprise and arrival stop the enemy whatever it
// follows. With movementSpeed 4 and no external modifier, it wanders at 0.8, chases at 3 while the
// target is over 45 degrees off, and otherwise at 3.8 to 4.2.
float EnemyMovement::targetMovementSpeed() const {
    if (inSurprisedState) return 0;
    if (targetDistance() < stoppingDistance) return 0;
    const float cruising = movementSpeed + externalSpeedModifier;
    if (!following) return cruising * kWanderSpeedFactor;
    if (angleToTarget() > kOutOfViewAngle) return cruising * speedMultiplierWhenOutOfView;
    return cruising + randomSpeedOffset;
}

float EnemyMovement::targetMovementRotation() const {
    // Close to a wander point the direction is too short to steer by, so the heading is kept. An
    // enemy that follows something goes on turning to face it even when standing still.
    if (!following && targetDistance() < stoppingDistance) return getCurrentAngle();
    return Levitating::vectorToAngle((followingPoint() - position()).normalized());
}

float EnemyMovement::getCurrentVelocity() const {
    const Levitating* body = levitating.get();
    return body ? body->getVelocity() : 0.0f;
}

float EnemyMovement::getCurrentAngle() const {
    const Levitating* body = levitating.get();
    return body ? body->getAngle() : 0.0f;
}

// Entering goes through startFollowing, so a hiding enemy that cannot be aggroed ignores the
// object.
void EnemyMovement::onProbeEnter(LayerProbe&, engine::Collider& other) { startFollowing(&other.gameObject()); }
void EnemyMovement::onProbeStay(LayerProbe&, engine::Collider&) {}
void EnemyMovement::onProbeExit(LayerProbe&, engine::Collider&) { following = nullptr; }

void EnemyMovement::onAnimationEvent(EnemyAnimation::AnimationEvent) {}
void EnemyMovement::onAnimationCustomEvent(const std::string&) {}

void EnemyMovement::onAnimationState(bool enter, int32_t state) {
    const EnemyAnimation* a = animation();
    // Changes to other animation states leave the flag alone. While it is set, the target speed is
    // 0 and the steering asks for no dust.
    if (a && state == a->surprisedState.value) inSurprisedState = enter;
}

void EnemyMovement::onEnable() {
    if (EnemyAnimation* a = animation()) a->registerCallback(this);
    if (Levitating* body = levitating.get()) body->setEnabled(true);
    if (engine::Rigidbody* rb = rigidbody.get()) rb->setConstraints(engine::Rigidbody::kFreezeRotation);
}

// Mirrors onEnable. The movement is zeroed before the body is switched off, so no old speed waits
// for the next enable, and the rigidbody is frozen in position as well as rotation.
void EnemyMovement::onDisable() {
    if (EnemyAnimation* a = animation()) a->removeCallback(this);
    if (Levitating* body = levitating.get()) {
        body->setMovement(engine::Vector3::zero());
        body->setEnabled(false);
    }
    if (engine::Rigidbody* rb = rigidbody.get()) rb->setConstraints(engine::Rigidbody::kFreezeAll);
}

void EnemyMovement::onDestroy() {
    // Switches off the whole dust object, where updateSlideParticles changes just its emission.
    if (engine::ParticleSystem* dust = slideParticles.get()) dust->gameObject().setActive(false);
}

void EnemyMovement::declareFields(engine::Fields<EnemyMovement>& f) {
    // Smoothing rates, random offsets, lookTarget and the surprised flag are left out, as they are
    // state built up while running. A non-zero wanderTarget given here counts as already chosen.
    f.field("movementSpeed", &EnemyMovement::movementSpeed)
        .field("speedChangeTime", &EnemyMovement::speedChangeTime)
        .field("rotationTime", &EnemyMovement::rotationTime)
        .field("stoppingDistance", &EnemyMovement::stoppingDistance)
        .field("speedMultiplierWhenOutOfView", &EnemyMovement::speedMultiplierWhenOutOfView)
        .field("inhibitMovement", &EnemyMovement::inhibitMovement)
        .field("inhibitRotation", &EnemyMovement::inhibitRotation)
        .field("enableDefaultBehavior", &EnemyMovement::enableDefaultBehavior)
        .field("enableLookRotation", &EnemyMovement::enableLookRotation)
        .field("externalSpeedModifier", &EnemyMovement::externalSpeedModifier)
        .field("wanderDistance", &EnemyMovement::wanderDistance)
        .field("enemy", &EnemyMovement::enemy)
        .field("rigidbody", &EnemyMovement::rigidbody)
        .field("levitating", &EnemyMovement::levitating)
        .field("slideParticles", &EnemyMovement::slideParticles)
        .field("meshRotation", &EnemyMovement::meshRotation)
        .field("following", &EnemyMovement::following)
        .field("wanderTarget", &EnemyMovement::wanderTarget)
        .field("alwaysShowSlideParticles", &EnemyMovement::alwaysShowSlideParticles)
        .field("ignoreTimeScale", &EnemyMovement::ignoreTimeScale);
    f.operation("startFollowing", &EnemyMovement::startFollowing)
        .operation("stopFollowing", &EnemyMovement::stopFollowing)
        .operation("randomizeOffsets", &EnemyMovement::randomizeOffsets)
        .operation("randomizeWanderTarget", &EnemyMovement::randomizeWanderTarget);
}

}  // namespace game
