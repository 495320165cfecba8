/*
 * Translates commands into animator parameters and sends what the clips and state machine report
 * to the listeners through deliver(). Parameters and states are matched by hash, so awake() must
 * refresh the hashes before commands or state comparisons are used. Death takes two steps: die()
 * sets the parameter, and animationEventDead() later burns or destroys the object. A missing
 * animator or flash makes the commands skip that part.
 */
#include "game/enemies/enemy_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/foundation/death_burn_animation.h"
#include "game/foundation/white_flash.h"

namespace game {

void EnemyAnimation::registerCallback(Callback* callback) { callbacks_.add(callback); }
void EnemyAnimation::removeCallback(Callback* callback) { callbacks_.remove(callback); }

// The object is checked at each listener's own turn, not once up front, so one destroyed by an
// earlier listener in the same delivery is skipped as well.
template <typename F>
void EnemyAnimation::deliver(F&& deliverTo) {
    callbacks_.notify([&](Callback& listener) {
        engine::GameObject* object = listener.sceneObject();
        if (!object || !object->alive()) return;
        deliverTo(listener);
    });
}

void EnemyAnimation::sendAnimationEvent(AnimationEvent event) {
    deliver([event](Callback& listener) { listener.onAnimationEvent(event); });
}
void EnemyAnimation::sendAnimationState(bool enter, int32_t state) {
    deliver([enter, state](Callback& listener) { listener.onAnimationState(enter, state); });
}
void EnemyAnimation::sendCustomEvent(const std::string& eventName) {
    deliver([&eventName](Callback& listener) { listener.onAnimationCustomEvent(eventName); });
}

void EnemyAnimation::flashWhite(float seconds) {
    if (WhiteFlash* f = flash.get()) f->setWhite(seconds);
}

void EnemyAnimation::setSpeed(float speed) {
    if (auto* a = animator.get()) a->setFloat(speedValue.value, speed);
}
// Sets a lasting bool that nothing here clears. Listeners hear nothing yet; the dead event is sent
// from animationEventDead().
void EnemyAnimation::die() {
    if (auto* a = animator.get()) a->setBool(deadBool.value, true);
    flashWhite(kHitFlashSeconds);
}
// Only flashes for 0.1 s and leaves the state machine alone, so an ordinary hit does not request a
// hit animation; bigHit() does, with a 0.2 s flash.
void EnemyAnimation::hit() { flashWhite(kHitFlashSeconds); }
void EnemyAnimation::bigHit() {
    if (auto* a = animator.get()) a->setTrigger(hitTrigger.value);
    flashWhite(kBigHitFlashSeconds);
}
void EnemyAnimation::attack() {
    if (auto* a = animator.get()) a->setTrigger(attackTrigger.value);
}
void EnemyAnimation::triggerEndAttack() {
    if (auto* a = animator.get()) a->setTrigger(stopAnimatorParam.value);
}
// A level, not a pulse: the charge stays set until this is called again with false.
void EnemyAnimation::setCharge(bool charge) {
    if (auto* a = animator.get()) a->setBool(chargeBool.value, charge);
}
void EnemyAnimation::triggerSurprised() {
    if (auto* a = animator.get()) a->setTrigger(surprisedTrigger.value);
}
void EnemyAnimation::setHidden(bool hidden) {
    if (auto* a = animator.get()) a->setBool(hiddenBool.value, hidden);
}
// Fires a trigger and leaves hiddenBool as it was, so a caller that wants the enemy to remain
// hidden has to set that through setHidden().
void EnemyAnimation::triggerInstantHide() {
    if (auto* a = animator.get()) a->setTrigger(hideTrigger.value);
}

// These wrappers take no arguments so a clip can call them by name, each standing for one fixed
// event.
void EnemyAnimation::animationEventHit() { sendAnimationEvent(AnimationEvent::hit); }
void EnemyAnimation::animationEventAttack() { sendAnimationEvent(AnimationEvent::attack); }
void EnemyAnimation::animationEventDamageActivate() { sendAnimationEvent(AnimationEvent::damageActivate); }
void EnemyAnimation::animationEventDamageDeActivate() { sendAnimationEvent(AnimationEvent::damageDeActivate); }
void EnemyAnimation::onCustomEvent(const std::string& eventName) { sendCustomEvent(eventName); }

void EnemyAnimation::animationEventDead() {
    // A dying clip that reports its end twice (a blend, a loop) must not burn or destroy twice.
    if (deathStarted_) return;
    // Set before anything is sent, so a listener whose reaction leads back here stops at the check
    // above.
    deathStarted_ = true;
    // Listeners are told before the burn starts or the object is destroyed, so they can still use
    // the model.
    sendAnimationEvent(AnimationEvent::dead);
    engine::GameObject* own = &gameObject();
    if (DeathBurnAnimation* burn = deathAnimation.get()) {
        // The model outlives the enemy root (it was detached at death); it goes once it has burnt.
        burn->finishEvent.add(own, "destroy", [own] { engine::destroy(own); });
        // Started only after the handler is attached, so a burn that finishes immediately still
        // destroys the object.
        burn->perform();
    } else {
        // With no burn to wait for, the object is destroyed right after the listeners have heard
        // of the death.
        engine::destroy(own);
    }
}

void EnemyAnimation::onTransitionToState(int32_t state) { sendAnimationState(true, state); }

void EnemyAnimation::onTransitionFromState(int32_t state) {
    // The end of an attack is derived from leaving its state, not from a clip event, so an attack
    // cut short also reports it. Listeners get attackEnd first and then the general leave report;
    // leaving another state sends only the latter.
    if (state == attackState.value) sendAnimationEvent(AnimationEvent::attackEnd);
    sendAnimationState(false, state);
}

void EnemyAnimation::awake() {
    // Level data names the parameters; the hashes follow the names.
    for (AnimatorParam* param : {&speedValue, &deadBool, &hitTrigger, &attackTrigger, &stopAnimatorParam, &chargeBool,
                                 &surprisedTrigger, &hiddenBool, &hideTrigger, &attackState, &surprisedState,
                                 &popupState, &hiddenState}) {
        // Otherwise a parameter renamed in level data could keep the hash of its default, such as
        // "Speed", and commands or state comparisons would miss. A new AnimatorParam must join
        // this list as well as declareFields().
        param->rehash();
    }
}

void EnemyAnimation::declareFields(engine::Fields<EnemyAnimation>& f) {
    // The keys bind parameter names, not hashes, which is why awake() has work to do after
    // loading.
    f.field("speedValue", &EnemyAnimation::speedValue)
        .field("deadBool", &EnemyAnimation::deadBool)
        .field("hitTrigger", &EnemyAnimation::hitTrigger)
        .field("attackTrigger", &EnemyAnimation::attackTrigger)
        .field("stopAnimatorParam", &EnemyAnimation::stopAnimatorParam)
        .field("chargeBool", &EnemyAnimation::chargeBool)
        .field("surprisedTrigger", &EnemyAnimation::surprisedTrigger)
        .field("hiddenBool", &EnemyAnimation::hiddenBool)
        .field("hideTrigger", &EnemyAnimation::hideTrigger)
        .field("attackState", &EnemyAnimation::attackState)
        .field("surprisedState", &EnemyAnimation::surprisedState)
        .field("popupState", &EnemyAnimation::popupState)
        .field("hiddenState", &EnemyAnimation::hiddenState)
        .field("animator", &EnemyAnimation::animator)
        .field("flash", &EnemyAnimation::flash)
        .field("deathAnimation", &EnemyAnimation::deathAnimation);
    // Operations are looked up by these strings, so a clip event must use the exact spelling. The
    // transition handlers are absent because they arrive through the OnTransitionToState
    // interface.
    f.operation("animationEventHit", &EnemyAnimation::animationEventHit)
        .operation("animationEventAttack", &EnemyAnimation::animationEventAttack)
        .operation("animationEventDead", &EnemyAnimation::animationEventDead)
        .operation("animationEventDamageActivate", &EnemyAnimation::animationEventDamageActivate)
        .operation("animationEventDamageDeActivate", &EnemyAnimation::animationEventDamageDeActivate)
        .operation("onCustomEvent", &EnemyAnimation::onCustomEvent)
        .operation("die", &EnemyAnimation::die)
        .operation("hit", &EnemyAnimation::hit)
        .operation("bigHit", &EnemyAnimation::bigHit)
        .operation("attack", &EnemyAnimation::attack)
        .operation("triggerEndAttack", &EnemyAnimation::triggerEndAttack)
        .operation("setCharge", &EnemyAnimation::setCharge)
        .operation("triggerSurprised", &EnemyAnimation::triggerSurprised)
        .operation("setHidden", &EnemyAnimation::setHidden)
        .operation("triggerInstantHide", &EnemyAnimation::triggerInstantHide);
}

}  // namespace game
