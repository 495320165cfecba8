/*
 * Stands between the player logic and the animator, in both directions. Commands are written to
 * the animator as parameters and are dropped when there is no animator. In return, clip events and
 * state changes come in and go out to the registered callbacks as AnimationEvent values. The combo
 * step links the two sides: entering a combo state sets it, a tap reads it to choose the next
 * trigger, and leaving the current step or enabling the component again clears it.
 */
#include "game/player/player_animation.h"

#include "engine/assets/fields.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "game/audio/audio_effect.h"

namespace game {

void PlayerAnimation::sendAnimationEventCallback(AnimationEvent eventType) {
    // The clip events and the state changes both go out through this one call, so listeners need a
    // single method for all of them.
    callbacks_.notify([eventType](Callback& listener) { listener.onAnimationEvent(eventType); });
}

void PlayerAnimation::setDead(bool dead) {
    if (auto* a = body()) a->setBool(deadAnimatorKey, dead);
}
void PlayerAnimation::triggerPushback() {
    if (auto* a = body()) a->setTrigger(pushbackAnimatorKey);
}
void PlayerAnimation::triggerSheathe() {
    if (auto* a = body()) a->setTrigger(sheatheAnimatorKey);
}
void PlayerAnimation::triggerUnsheathe() {
    if (auto* a = body()) a->setTrigger(unsheatheAnimatorKey);
}
void PlayerAnimation::triggerShield() {
    if (auto* a = body()) a->setTrigger(shieldAnimatorKey);
}
void PlayerAnimation::setSpeed(float speed) {
    if (auto* a = body()) a->setFloat(speedAnimatorKey, speed);
}
void PlayerAnimation::setYSpeed(float speed) {
    if (auto* a = body()) a->setFloat(speedYAnimatorKey, speed);
}
void PlayerAnimation::setAttackSpeed(float speed) {
    if (auto* a = body()) a->setFloat(attackSpeedAnimatorKey, speed);
}
void PlayerAnimation::setCharging(bool charging) {
    if (auto* a = body()) a->setBool(chargingAnimatorKey, charging);
}
void PlayerAnimation::resetComboAttack() {
    if (auto* a = body()) a->setInteger(nextComboAnimatorKey, 1);
}
void PlayerAnimation::triggerWakeup() {
    // This hash is computed from the parameter's name in awake(), so the trigger must not be used
    // before that.
    if (auto* a = body()) a->setTrigger(wakeupTrigger.value);
}
void PlayerAnimation::triggerEpicSwordPickup() {
    if (auto* a = body()) a->setTrigger(epicSwordPickupTrigger.value);
}

namespace {
// Indexed by the current combo step: step 0 (no combo) starts the first attack, step 1 queues the
// second and step 2 the third.
constexpr const char* kTapAttackTriggers[3] = {"TriggerAttack1", "TriggerAttack2", "TriggerAttack3"};
}  // namespace

void PlayerAnimation::triggerTapAttack() {
    auto* a = body();
    if (!a) return;
    // In the third step nothing is queued: a tap then does not start another swing.
    if (inComboState_ >= 0 && inComboState_ < 3) a->setTrigger(kTapAttackTriggers[inComboState_]);
}

void PlayerAnimation::endCombo() {
    // The step is cleared even without an animator, and listeners of the combat state hear 0
    // before the queued triggers are reset.
    setInComboState(0);
    // A step queued by a tap late in the swing (or before a knock-back cut it short) would
    // otherwise start by itself in the middle of the next first swing.
    if (auto* a = body()) {
        // The first trigger is left alone, because it starts a new combo and does not continue the
        // old one.
        a->resetTrigger(kTapAttackTriggers[1]);
        a->resetTrigger(kTapAttackTriggers[2]);
    }
}

void PlayerAnimation::setStunned(bool stunnedNow) {
    // Repeated calls with the same value stop here; otherwise each would fire the trigger again
    // and restart the reaction.
    if (stunnedNow == stunned) return;
    // Stored before the animator is looked up, so the flag is right even when there is none.
    stunned = stunnedNow;
    auto* a = body();
    if (!a) return;
    // The trigger marks the moment of change, while the bool set after it holds for as long as the
    // stun lasts.
    a->setTrigger(stunnedNow ? stunParam.value : unstunParam.value);
    a->setBool(stunnedParam.value, stunnedNow);
}

void PlayerAnimation::setIgnoreTimeScale(bool ignore) {
    // Unscaled time keeps the figure moving while the game's time scale is slowed or zero.
    if (auto* a = body()) a->setUpdateMode(ignore ? engine::Animator::UpdateMode::UnscaledTime : engine::Animator::UpdateMode::Normal);
}

void PlayerAnimation::setInComboState(int state) {
    // Only real changes are announced, so entering the same step twice in a row raises no second
    // event.
    if (state == inComboState_) return;
    // Stored before the event is raised, so a listener that calls back into this component meets
    // the new step.
    inComboState_ = state;
    combatStateChangedEvent.invoke(state);
}

void PlayerAnimation::animationEventAttack() { sendAnimationEventCallback(AnimationEvent::attack); }
void PlayerAnimation::animationEventSheathe() { sendAnimationEventCallback(AnimationEvent::sheathed); }
void PlayerAnimation::animationEventSwordPickUp() { sendAnimationEventCallback(AnimationEvent::swordPickUp); }
void PlayerAnimation::animationEventPortalEnterDone() { sendAnimationEventCallback(AnimationEvent::portalEnterDone); }

void PlayerAnimation::animationEventStep() {
    auto* a = body();
    if (!a || !step) return;
    // Step events of the clip are silent below a speed parameter of 0.2: at 0.1 nothing plays, at
    // 0.2 the sound does.
    if (a->getFloat(speedAnimatorKey) >= 0.2f) step->play();
}

void PlayerAnimation::animationEventPortalEnter() {
    if (auto* mesh = renderer.get()) {
        // material() gives the mesh its own copy (once), which then is what the mesh draws.
        if (engine::Material* own = mesh->material()) own->setShader(engine::Shader::find(portalEnterShader));
    }
    sendAnimationEventCallback(AnimationEvent::portalEnter);
}

// The swing and pushback keys are tested apart from the combo keys, so one state may raise more
// than one event if keys coincide.
void PlayerAnimation::onTransitionToState(int32_t state) {
    if (state == swingAnimatorStateKey) sendAnimationEventCallback(AnimationEvent::swingStart);
    if (state == pushbackAnimatorStateKey) sendAnimationEventCallback(AnimationEvent::pushbackStart);
    const int32_t combos[3] = {combo1AnimatorStateKey, combo2AnimatorStateKey, combo3AnimatorStateKey};
    const AnimationEvent comboEvents[3] = {AnimationEvent::combo1, AnimationEvent::combo2, AnimationEvent::combo3};
    for (int i = 0; i < 3; ++i) {
        if (state != combos[i]) continue;
        // Steps count from 1 while the arrays count from 0. The step is set before the event is
        // sent, so a listener that triggers a tap from combo1 queues the second attack.
        setInComboState(i + 1);
        sendAnimationEventCallback(comboEvents[i]);
        break;
    }
}

void PlayerAnimation::onTransitionFromState(int32_t state) {
    if (state == swingAnimatorStateKey) sendAnimationEventCallback(AnimationEvent::swingEnd);
    if (state == pushbackAnimatorStateKey) sendAnimationEventCallback(AnimationEvent::pushbackEnd);
    const int32_t combos[3] = {combo1AnimatorStateKey, combo2AnimatorStateKey, combo3AnimatorStateKey};
    for (int i = 0; i < 3; ++i) {
        // Leaving a step after the next one began changes nothing.
        if (state == combos[i] && inComboState_ == i + 1) {
            endCombo();
            break;
        }
    }
    // These come after the combo handling, and they only report; no state is kept for sheathing.
    if (state == sheatheAnimatorStateKey) sendAnimationEventCallback(AnimationEvent::sheathEnd);
    if (state == unsheatheAnimatorStateKey) sendAnimationEventCallback(AnimationEvent::unsheathEnd);
}

void PlayerAnimation::awake() {
    // Level data names the parameters; the hashes follow the names.
    for (AnimatorParam* param : {&stunParam, &unstunParam, &stunnedParam, &wakeupTrigger, &epicSwordPickupTrigger}) {
        // Without this the hashes could still belong to the default names, and the animator would
        // be sent the wrong parameters.
        param->rehash();
    }
}

void PlayerAnimation::onEnable() {
    // Being disabled in mid-combo can leave an old step behind. A leftover 3 would make
    // triggerTapAttack() ignore taps, so the combo starts over.
    if (inComboState_ != 0) endCombo();
}

void PlayerAnimation::declareFields(engine::Fields<PlayerAnimation>& f) {
    f.field("animator", &PlayerAnimation::animator)
        .field("step", &PlayerAnimation::step)
        .field("renderer", &PlayerAnimation::renderer)
        .field("portalEnterShader", &PlayerAnimation::portalEnterShader)
        .field("stunParam", &PlayerAnimation::stunParam)
        .field("unstunParam", &PlayerAnimation::unstunParam)
        .field("stunnedParam", &PlayerAnimation::stunnedParam)
        .field("wakeupTrigger", &PlayerAnimation::wakeupTrigger)
        .field("epicSwordPickupTrigger", &PlayerAnimation::epicSwordPickupTrigger)
        .field("deadAnimatorKey", &PlayerAnimation::deadAnimatorKey)
        .field("pushbackAnimatorKey", &PlayerAnimation::pushbackAnimatorKey)
        .field("speedAnimatorKey", &PlayerAnimation::speedAnimatorKey)
        .field("speedYAnimatorKey", &PlayerAnimation::speedYAnimatorKey)
        .field("attackSpeedAnimatorKey", &PlayerAnimation::attackSpeedAnimatorKey)
        .field("chargingAnimatorKey", &PlayerAnimation::chargingAnimatorKey)
        .field("sheatheAnimatorKey", &PlayerAnimation::sheatheAnimatorKey)
        .field("unsheatheAnimatorKey", &PlayerAnimation::unsheatheAnimatorKey)
        .field("nextComboAnimatorKey", &PlayerAnimation::nextComboAnimatorKey)
        .field("shieldAnimatorKey", &PlayerAnimation::shieldAnimatorKey)
        .field("swingAnimatorStateKey", &PlayerAnimation::swingAnimatorStateKey)
        .field("pushbackAnimatorStateKey", &PlayerAnimation::pushbackAnimatorStateKey)
        .field("combo1AnimatorStateKey", &PlayerAnimation::combo1AnimatorStateKey)
        .field("combo2AnimatorStateKey", &PlayerAnimation::combo2AnimatorStateKey)
        .field("combo3AnimatorStateKey", &PlayerAnimation::combo3AnimatorStateKey)
        .field("sheatheAnimatorStateKey", &PlayerAnimation::sheatheAnimatorStateKey)
        .field("unsheatheAnimatorStateKey", &PlayerAnimation::unsheatheAnimatorStateKey);
    // Operations are registered by name, so these strings must stay in step with the data that
    // calls them. Besides the clip events they include a few commands, such as setDead.
    f.operation("animationEventAttack", &PlayerAnimation::animationEventAttack)
        .operation("animationEventSheathe", &PlayerAnimation::animationEventSheathe)
        .operation("animationEventSwordPickUp", &PlayerAnimation::animationEventSwordPickUp)
        .operation("animationEventStep", &PlayerAnimation::animationEventStep)
        .operation("animationEventPortalEnter", &PlayerAnimation::animationEventPortalEnter)
        .operation("animationEventPortalEnterDone", &PlayerAnimation::animationEventPortalEnterDone)
        .operation("triggerWakeup", &PlayerAnimation::triggerWakeup)
        .operation("triggerEpicSwordPickup", &PlayerAnimation::triggerEpicSwordPickup)
        .operation("setDead", &PlayerAnimation::setDead);
}

}  // namespace game
