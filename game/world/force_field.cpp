/*
 * Runs a shield through a cycle of growing, enabled, shaking, shrinking and back to disabled.
 * startGrowing begins it and fixes size and damage from the power level; update then moves it on,
 * using the start and end times that setState stamps in game time. disableField ends the cycle,
 * whether the shrinking is done or the component is switched off midway. The indicators and the
 * depletion warning are driven by their own calls and do not depend on the state.
 */
#include "game/world/force_field.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/foundation/scale_animation.h"
#include "game/foundation/shaky_animation.h"
#include "game/physics/damage_on_touch.h"
#include "game/player/super_power.h"

namespace game {

void ForceField::declareFields(engine::Fields<ForceField>& f) {
    f.field("minStayDuration", &ForceField::minStayDuration)
        .field("maxStayDuration", &ForceField::maxStayDuration)
        .field("startScale", &ForceField::startScale)
        .field("minScale", &ForceField::minScale)
        .field("maxScale", &ForceField::maxScale)
        .field("minDamageOnTouch", &ForceField::minDamageOnTouch)
        .field("maxDamageOnTouch", &ForceField::maxDamageOnTouch)
        .field("minDamageOnStay", &ForceField::minDamageOnStay)
        .field("maxDamageOnStay", &ForceField::maxDamageOnStay)
        .field("growDuration", &ForceField::growDuration)
        .field("shrinkDuration", &ForceField::shrinkDuration)
        .field("forceFieldObject", &ForceField::forceFieldObject)
        .field("forceFieldIndicators", &ForceField::forceFieldIndicators)
        .field("maxPowerParticles", &ForceField::maxPowerParticles)
        .field("shakyAnimation", &ForceField::shakyAnimation)
        .field("depleteChargeWarningAnimation", &ForceField::depleteChargeWarningAnimation)
        .field("superPower", &ForceField::superPower)
        .field("damageOnTouch", &ForceField::damageOnTouch)
        .field("shieldSoundPlayer", &ForceField::shieldSoundPlayer)
        .field("shieldDisappearSound", &ForceField::shieldDisappearSound)
        .field("shieldActivateSound", &ForceField::shieldActivateSound);
}

// Spreads the levels evenly from minValue at level 1 to maxValue at the highest. With 3 levels and
// a range of 2 to 6, level 2 gives (6 - 2) * 1 / 2 + 2 = 4. A single level, or no super power,
// gives maxValue, which also avoids dividing by 0. The level is not clamped, so one outside 1 to
// the highest gives a value outside the range.
float ForceField::powerLevelToValue(float minValue, float maxValue) const {
    const SuperPower* power = superPower.get();
    const int32_t levels = power ? power->maxPowerLevel : 1;
    if (levels <= 1) return maxValue;
    return (maxValue - minValue) * static_cast<float>(powerLevel - 1) / static_cast<float>(levels - 1) + minValue;
}

void ForceField::playSound(const SoundEffect* sound) {
    AudioEffect* player = shieldSoundPlayer.get();
    if (!player || !sound) return;
    // One player serves both shield sounds, so the sound has to be put in place before each play.
    player->sound = sound;
    player->play();
}

void ForceField::setSphereScale(float scale) {
    if (engine::GameObject* sphere = forceFieldObject.get()) sphere->transform().setLocalScale({scale, scale, scale});
}

float ForceField::shakeDuration() const {
    const ShakyAnimation* shake = shakyAnimation.get();
    return shake ? shake->duration : 0.0f;
}

// Both times are stamped together with the state, since progress measures from the start time and
// update compares with the end time. A duration of 0 or less gives an end that has already come,
// so a state waiting on it is left at the next update.
void ForceField::setState(forceFieldState next, double duration) {
    state = next;
    stateStartTime = engine::time().time;
    stateEndTime = stateStartTime + duration;
}

float ForceField::progress(float duration) const {
    // A phase without length counts as finished, which also keeps 0 out of the division below.
    if (duration <= 0) return 1;
    return engine::mathf::clamp01(static_cast<float>((engine::time().time - stateStartTime) / duration));
}

void ForceField::startGrowing(int powerLevelNow) {
    // A field already in its cycle ignores the call: neither its level nor its remaining time
    // changes.
    if (state != forceFieldState::disabled) return;
    playSound(shieldActivateSound);
    // Must be stored before the powerLevelToValue calls below, which read it.
    powerLevel = powerLevelNow;
    if (engine::GameObject* sphere = forceFieldObject.get()) sphere->setActive(true);
    setSphereScale(startScale);
    targetScale = powerLevelToValue(minScale, maxScale);
    setState(forceFieldState::growing, growDuration);
    if (DamageOnTouch* touch = damageOnTouch.get()) {
        // Damage is kept to whole numbers, rounded down: a range of 1 to 4 over 3 levels gives 2.5
        // at level 2, dealt as 2.
        touch->damage = std::floor(powerLevelToValue(minDamageOnTouch, maxDamageOnTouch));
        touch->stayDamage = std::floor(powerLevelToValue(minDamageOnStay, maxDamageOnStay));
    }
    if (SuperPower* power = superPower.get()) power->setActivated(true);
}

void ForceField::update() {
    const double now = engine::time().time;
    switch (state) {
        case forceFieldState::disabled: break;
        case forceFieldState::growing: {
            const float t = progress(growDuration);
            setSphereScale(startScale + t * (targetScale - startScale));
            // The shake is taken out of the stay, so the two together fill it: a stay of 5 s with
            // a shake of 1 s is 4 s enabled, then 1 s shaking. The new state is first looked at in
            // the next update.
            if (t >= 1) setState(forceFieldState::enabled, powerLevelToValue(minStayDuration, maxStayDuration) - shakeDuration());
            break;
        }
        case forceFieldState::enabled:
            if (now >= stateEndTime) {
                setState(forceFieldState::shaking, shakeDuration());
                if (ShakyAnimation* shake = shakyAnimation.get()) shake->beginAnimation();
            }
            break;
        case forceFieldState::shaking:
            if (now >= stateEndTime) {
                playSound(shieldDisappearSound);
                setState(forceFieldState::shrinking, shrinkDuration);
            }
            break;
        case forceFieldState::shrinking: {
            const float left = 1 - progress(shrinkDuration);
            // Shrinks from the full size reached by growing down to 0, not back to startScale.
            setSphereScale(left * targetScale);
            if (left <= 0) disableField();
            break;
        }
    }
}

// Does not wait for any animation, so it can end the cycle from any state. The state is set
// directly because the disabled state uses no times.
void ForceField::disableField() {
    if (engine::GameObject* sphere = forceFieldObject.get()) sphere->setActive(false);
    if (SuperPower* power = superPower.get()) power->setActivated(false);
    state = forceFieldState::disabled;
}

void ForceField::onDisable() {
    // The check keeps a field that is not running from switching the super power off.
    if (state != forceFieldState::disabled) disableField();
}

void ForceField::updatePowerIndicators(int powerLevelNow) {
    for (size_t i = 0; i < forceFieldIndicators.size(); ++i) {
        ScaleAnimation* indicator = forceFieldIndicators[i].get();
        if (!indicator) continue;
        // Indicator i stands for level i + 1: at level 2, indexes 0 and 1 are on and the rest go.
        if (static_cast<int>(i) < powerLevelNow) {
            indicator->gameObject().setActive(true);
        } else if (indicator->gameObject().activeSelf()) {
            // Only an indicator still on show plays its animation backwards; one already hidden is
            // left alone.
            indicator->beginAnimationBack();
        }
    }
    // The second indicator moves to make room for the third; a list shorter than two has none.
    if (forceFieldIndicators.size() > 1) {
        if (ScaleAnimation* second = forceFieldIndicators[1].get()) {
            second->transform().setLocalPosition(powerLevelNow == 2 ? kSecondIndicatorAtLevel2 : kSecondIndicatorOtherwise);
        }
    }
}

void ForceField::startDepleteChargeWarning() {
    if (ScaleAnimation* warning = depleteChargeWarningAnimation.get()) warning->beginAnimation();
}

void ForceField::stopDepleteChargeWarning() {
    ScaleAnimation* warning = depleteChargeWarningAnimation.get();
    // endAnimation is called only for a warning that is running, so stopping twice does nothing
    // more.
    if (warning && warning->isAnimating()) warning->endAnimation();
}

void ForceField::setDepleteChargeWarningDuration(float seconds) {
    if (ScaleAnimation* warning = depleteChargeWarningAnimation.get()) warning->duration = seconds;
}

// Works on the sphere alone, past the cycle: the state and the super power are not told. While the
// state is disabled, update leaves the scale set here untouched. Switching the cheat off does not
// put the damage back; the next startGrowing writes it anew.
void ForceField::developerCheatActive(bool active) {
    engine::GameObject* sphere = forceFieldObject.get();
    if (!sphere) return;
    sphere->setActive(active);
    setSphereScale(active ? maxScale : 0.0f);
    if (active) {
        if (DamageOnTouch* touch = damageOnTouch.get()) touch->damage = kCheatDamage;
    }
}

}  // namespace game
