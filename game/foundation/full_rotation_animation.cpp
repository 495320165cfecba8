/*
 * Writes Euler angles through place(), which the run's hooks and the editing helpers share, so the
 * choice of space is made in one spot for writing. The begin and done hooks write an exact end, so
 * a finished run leaves no interpolation error.
 */
#include "game/foundation/full_rotation_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace game {

void FullRotationAnimation::declareFields(engine::Fields<FullRotationAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("from", &FullRotationAnimation::from)
        .field("to", &FullRotationAnimation::to)
        .field("space", &FullRotationAnimation::space);
    f.operation("setFromToCurrent", &FullRotationAnimation::setFromToCurrent)
        .operation("setToToCurrent", &FullRotationAnimation::setToToCurrent)
        .operation("moveToFrom", &FullRotationAnimation::moveToFrom)
        .operation("moveToTo", &FullRotationAnimation::moveToTo);
}

engine::Vector3 FullRotationAnimation::currentAngles() const {
    return space == AnimationSpace::local ? transform().localEulerAngles() : transform().eulerAngles();
}

void FullRotationAnimation::place(const engine::Vector3& angles) {
    if (space == AnimationSpace::local) {
        transform().setLocalEulerAngles(angles);
    } else {
        transform().setEulerAngles(angles);
    }
}

// Playing back swaps the ends here and in onAnimationDone() only. The progress step does not look
// at playBack, so a backward run needs progress falling from 1 to 0.
void FullRotationAnimation::onAnimationBegin() { place(playBack ? to : from); }

void FullRotationAnimation::onAnimationProgress(float progress) {
    // From 0 to 90, progress 1.1 gives 99.
    place(engine::Vector3::lerpUnclamped(from, to, progress));
}

void FullRotationAnimation::onAnimationDone() { place(playBack ? from : to); }

}  // namespace game
