/*
 * Forwards named triggers and bools to an animator and plays one shared sound for the names listed
 * in playOnTriggers. The animator and the sound are independent: either may be unset and the other
 * still works.
 */
#include "game/player/animator_parameters.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "game/audio/audio_effect.h"

namespace game {

void AnimatorParameters::setCustomTrigger(const std::string& trigger) {
    if (auto* a = animator.get()) a->setTrigger(trigger);
    playIfListed(trigger);
}

void AnimatorParameters::setCustomBoolTrue(const std::string& attribute) {
    if (auto* a = animator.get()) a->setBool(attribute, true);
    playIfListed(attribute);
}

// Shares the list with setCustomBoolTrue, so a listed name sounds when switched off as well as on.
void AnimatorParameters::setCustomBoolFalse(const std::string& attribute) {
    if (auto* a = animator.get()) a->setBool(attribute, false);
    playIfListed(attribute);
}

// Only an exact match of the whole name plays. The bool's earlier value is not looked at, so
// setting true twice calls play twice.
void AnimatorParameters::playIfListed(const std::string& name) {
    AudioEffect* effect = sound.get();
    if (!effect) return;
    if (std::find(playOnTriggers.begin(), playOnTriggers.end(), name) != playOnTriggers.end()) effect->play();
}

void AnimatorParameters::declareFields(engine::Fields<AnimatorParameters>& f) {
    f.field("animator", &AnimatorParameters::animator)
        .field("sound", &AnimatorParameters::sound)
        .field("playOnTriggers", &AnimatorParameters::playOnTriggers);
    f.operation("setCustomTrigger", &AnimatorParameters::setCustomTrigger)
        .operation("setCustomBoolTrue", &AnimatorParameters::setCustomBoolTrue)
        .operation("setCustomBoolFalse", &AnimatorParameters::setCustomBoolFalse);
}

}  // namespace game
