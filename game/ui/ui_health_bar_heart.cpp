/*
 * Switches one heart between its full and empty sprite, either at once or through a routine that
 * waits for an animation. Both setters clear the previous change with stopAnimation() before they
 * show anything new. filled_ takes the new state when a change begins, not when its animation
 * ends, so isFilled() tells where the heart is heading.
 */
#include "game/ui/ui_health_bar_heart.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_codec.h"
#include "game/foundation/animation_behaviour.h"
#include "game/foundation/animation_behaviour_extensions.h"

namespace game {
namespace {

void hide(const engine::Ref<AnimationBehaviour>& animation) {
    if (AnimationBehaviour* present = animation.get()) setObjectActive(*present, false, false);
}

}  // namespace

void UIHealthBarHeart::declareFields(engine::Fields<UIHealthBarHeart>& f) {
    f.field("image", &UIHealthBarHeart::image)
        .field("heartFull", &UIHealthBarHeart::heartFull)
        .field("heartEmpty", &UIHealthBarHeart::heartEmpty)
        .field("heartBreakAnimation", &UIHealthBarHeart::heartBreakAnimation)
        .field("heartRegainAnimation", &UIHealthBarHeart::heartRegainAnimation)
        .field("filled", &UIHealthBarHeart::filled_);
    f.operation("setFilled", &UIHealthBarHeart::setFilled).operation("setFilledAnimated", &UIHealthBarHeart::setFilledAnimated);
}

void UIHealthBarHeart::awake() {
    if (!image) image = getComponent<engine::Image>();
}

void UIHealthBarHeart::start() {
    hide(heartBreakAnimation);
    hide(heartRegainAnimation);
}

void UIHealthBarHeart::showSprite(bool full) {
    // Looked up here as well, so that a setter works even when it is called before awake().
    if (!image) image = getComponent<engine::Image>();
    if (engine::Image* shown = image.get()) shown->setSprite(full ? heartFull : heartEmpty);
}

void UIHealthBarHeart::setFilled(bool filled) {
    stopAnimation();
    showSprite(filled);
    filled_ = filled;
}

void UIHealthBarHeart::setFilledAnimated(bool filled) {
    // The comparison is with the state the heart is heading for, so repeating a call during a
    // break lets that break play on.
    if (filled == filled_) return;
    filled_ = filled;
    // A regain left running would put the full sprite back on a heart that has since been emptied.
    stopAnimation();
    // A heart of a hidden row cannot run routines: it shows the end state at once.
    if (!gameObject().activeInHierarchy()) {
        showSprite(filled);
        return;
    }
    animationRoutine = startRoutine(animate(filled));
}

void UIHealthBarHeart::stopAnimation() {
    if (animationRoutine) stopRoutine(*animationRoutine);
    animationRoutine.reset();
    hide(heartBreakAnimation);
    hide(heartRegainAnimation);
}

engine::Routine UIHealthBarHeart::animate(bool filled) {
    showSprite(false);
    const engine::Ref<AnimationBehaviour>& chosen = filled ? heartRegainAnimation : heartBreakAnimation;
    // Without an animation there is no wait: a loss stays on the empty sprite and a gain goes
    // straight to the full one.
    if (AnimationBehaviour* animation = chosen.get()) {
        animation->gameObject().setActive(true);
        animation->resetAnimation(false);
        co_await animation->animationRoutine();
    }
    if (filled) showSprite(true);
    animationRoutine.reset();
}

}  // namespace game
