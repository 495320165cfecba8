#pragma once
// AudioEffectFade: an animation of an AudioEffect's volume multiplier from `fromValue` to
// `toValue`. Music and ambience controllers fade tracks in and out through it; fades that have
// begun run on by themselves when whoever started them moves on.
//
// Its curves default to straight lines, so a fade made in code (or left without curves in the
// level data) changes the volume evenly over its duration; and it runs on the real clock by
// default, like the sound itself, so fades finish while the world is frozen.
#include "engine/assets/fields_fwd.h"
#include "engine/core/ref.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class AudioEffect;

class AudioEffectFade : public AnimationBehaviour {
public:
    AudioEffectFade();

    engine::Ref<AudioEffect> audioEffect;  // when unset: the one on this object, found on first use
    float fromValue = 0;
    float toValue = 1;

    // From the effect's current multiplier to 1 (in) or 0 (out), over `duration` seconds.
    void fadeIn(float duration);
    void fadeOut(float duration);
    // The same over the duration set in the level data.
    void fadeIn();
    void fadeOut();
    // From `from` to `to` over the level data's duration.
    void fadeVolumen(float from, float to);

    void awake() override;

    static void declareFields(engine::Fields<AudioEffectFade>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    AudioEffect* effect();
    float currentMultiplier();
    void fade(float from, float to, float seconds);
    void applyMultiplier(float multiplier);

    // The level data's duration: a fade with an explicit duration does not replace it.
    float authoredDuration_ = 0.3f;
};

}  // namespace game
