/*
 * Passes the starts and ends of the listed animations on to four action lists, picked by the
 * direction the animation reports at that moment.
 */
#include "game/foundation/animation_callback.h"

#include "engine/assets/fields.h"

namespace game {

void AnimationCallback::declareFields(engine::Fields<AnimationCallback>& f) {
    f.field("animations", &AnimationCallback::animations)
        .field("onAnimationStart", &AnimationCallback::onAnimationStart)
        .field("onAnimationEnd", &AnimationCallback::onAnimationEnd)
        .field("onAnimationStartBack", &AnimationCallback::onAnimationStartBack)
        .field("onAnimationEndBack", &AnimationCallback::onAnimationEndBack);
}

void AnimationCallback::start() {
    for (const engine::Ref<AnimationBehaviour>& animation : animations) {
        // An animation listed twice registers twice, so its actions run twice per event.
        if (AnimationBehaviour* target = animation.get()) target->registerCallback(this);
    }
}

void AnimationCallback::animationStart(AnimationBehaviour& animation) {
    (animation.isPlayingBack() ? onAnimationStartBack : onAnimationStart).invoke();
}

// Heard before the completion action, so loopBack has not yet turned the direction round.
void AnimationCallback::animationDone(AnimationBehaviour& animation) {
    (animation.isPlayingBack() ? onAnimationEndBack : onAnimationEnd).invoke();
}

}  // namespace game
