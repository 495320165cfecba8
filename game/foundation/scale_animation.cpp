/*
 * Maps progress onto local scale between two stored values, which perform and performRoutine
 * overwrite before they start a run.
 */
#include "game/foundation/scale_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace game {

void ScaleAnimation::declareFields(engine::Fields<ScaleAnimation>& f) {
    f.base<AnimationBehaviour>().field("fromValue", &ScaleAnimation::fromValue).field("toValue", &ScaleAnimation::toValue);
}

void ScaleAnimation::perform(const engine::Vector3& from, const engine::Vector3& to) {
    fromValue = from;
    toValue = to;
    beginAnimation();
}

// Takes the vectors by value: a coroutine would keep only the references, which could dangle while
// it is suspended.
engine::Routine ScaleAnimation::performRoutine(engine::Vector3 from, engine::Vector3 to) {
    fromValue = from;
    toValue = to;
    co_await animationRoutine();
}

void ScaleAnimation::onAnimationProgress(float progress) {
    transform().setLocalScale(engine::Vector3::lerpUnclamped(fromValue, toValue, progress));
}

// Sets the exact end value, whatever the last progress was.
void ScaleAnimation::onAnimationDone() { transform().setLocalScale(playBack ? fromValue : toValue); }

}  // namespace game
