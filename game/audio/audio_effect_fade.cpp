#include "game/audio/audio_effect_fade.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "game/audio/audio_effect.h"

namespace game {

void AudioEffectFade::declareFields(engine::Fields<AudioEffectFade>& f) {
    f.base<AnimationBehaviour>()
        .field("audioEffect", &AudioEffectFade::audioEffect)
        .field("fromValue", &AudioEffectFade::fromValue)
        .field("toValue", &AudioEffectFade::toValue);
    f.operation("fadeIn", static_cast<void (AudioEffectFade::*)()>(&AudioEffectFade::fadeIn))
        .operation("fadeOut", static_cast<void (AudioEffectFade::*)()>(&AudioEffectFade::fadeOut));
}

AudioEffectFade::AudioEffectFade() {
    curve = engine::AnimationCurve::linear(0, 0, 1, 1);
    backCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
    // Sound runs on the real clock, and so do its fades: the boy's death freezes the world just
    // as the death track fades in.
    ignoreTimeScale = true;
}

void AudioEffectFade::awake() { authoredDuration_ = duration; }

AudioEffect* AudioEffectFade::effect() {
    // Looked up on first use: components added in code may arrive after this one.
    if (!audioEffect.wasSet()) audioEffect = getComponent<AudioEffect>();
    return audioEffect.get();
}

void AudioEffectFade::fadeIn(float seconds) { fade(currentMultiplier(), 1, seconds); }
void AudioEffectFade::fadeOut(float seconds) { fade(currentMultiplier(), 0, seconds); }
void AudioEffectFade::fadeIn() { fadeIn(authoredDuration_); }
void AudioEffectFade::fadeOut() { fadeOut(authoredDuration_); }
void AudioEffectFade::fadeVolumen(float from, float to) { fade(from, to, authoredDuration_); }

float AudioEffectFade::currentMultiplier() {
    const AudioEffect* target = effect();
    return target ? target->volumeMultiplier : 1.0f;
}

void AudioEffectFade::fade(float from, float to, float seconds) {
    duration = seconds;
    fromValue = from;
    toValue = to;
    beginAnimation();
}

void AudioEffectFade::onAnimationProgress(float progress) {
    applyMultiplier(fromValue + (toValue - fromValue) * progress);
}

void AudioEffectFade::onAnimationDone() {
    // A backward run (started from level data) ends where a forward one begins.
    applyMultiplier(isPlayingBack() ? fromValue : toValue);
}

void AudioEffectFade::applyMultiplier(float multiplier) {
    if (AudioEffect* target = effect()) target->setVolumeMultiplier(multiplier);
}

}  // namespace game
