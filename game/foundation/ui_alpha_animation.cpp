/*
 * Converts progress into the opacity of a canvas group. Runs and immediate changes both reach the
 * group through group(), which looks it up if the reference is empty.
 */
#include "game/foundation/ui_alpha_animation.h"

#include "engine/assets/fields.h"
#include "engine/math/mathf.h"
#include "game/foundation/required_reference.h"

namespace game {

void UIAlphaAnimation::declareFields(engine::Fields<UIAlphaAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("canvasGroup", &UIAlphaAnimation::canvasGroup)
        .field("fromValue", &UIAlphaAnimation::fromValue)
        .field("toValue", &UIAlphaAnimation::toValue);
    // perform is overloaded, so the cast picks the version without arguments.
    f.operation("perform", static_cast<void (UIAlphaAnimation::*)()>(&UIAlphaAnimation::perform))
        .operation("performBack", &UIAlphaAnimation::performBack)
        .operation("setImmediately", &UIAlphaAnimation::setImmediately);
}

void UIAlphaAnimation::awake() {
    if (!canvasGroup) canvasGroup = getComponent<engine::CanvasGroup>();
}

// Repeats the lookup from awake, so the group can also be found when awake has not run or found
// nothing then.
engine::CanvasGroup& UIAlphaAnimation::group() {
    if (!canvasGroup) canvasGroup = getComponent<engine::CanvasGroup>();
    return requireReference(canvasGroup, "canvasGroup");
}

void UIAlphaAnimation::perform(float from, float to) {
    fromValue = from;
    toValue = to;
    beginAnimation();
}

engine::Routine UIAlphaAnimation::performRoutine(float from, float to) {
    fromValue = from;
    toValue = to;
    co_await animationRoutine();
}

// Leaves fromValue and toValue alone, so a later run still uses the stored pair.
void UIAlphaAnimation::setImmediately(float value) { group().setAlpha(value); }

void UIAlphaAnimation::onAnimationProgress(float progress) {
    group().setAlpha(engine::mathf::lerp(fromValue, toValue, progress));
}

// A backward run finishes at fromValue, so a group faded in from 0 goes back to 0.
void UIAlphaAnimation::onAnimationDone() { group().setAlpha(playBack ? fromValue : toValue); }

}  // namespace game
