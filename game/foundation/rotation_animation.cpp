/*
 * Turns a progress value into one angle and writes it over a single component of the remembered
 * Euler angles. Each step starts again from that remembered set, so the other two angles do not
 * drift.
 */
#include "game/foundation/rotation_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace game {

void RotationAnimation::declareFields(engine::Fields<RotationAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("aroundAxis", &RotationAnimation::aroundAxis)
        .field("fromAngle", &RotationAnimation::fromAngle)
        .field("toAngle", &RotationAnimation::toAngle)
        .field("toNearest", &RotationAnimation::toNearest);
}

void RotationAnimation::onAnimationBegin() {
    initialAngles_ = transform().eulerAngles();
    remembered_ = true;
}

void RotationAnimation::applyAngle(float angle) {
    // Covers a pose without a run; otherwise the angles would come from a default initialAngles_.
    if (!remembered_) onAnimationBegin();
    engine::Vector3 angles = initialAngles_;
    angles[static_cast<int>(aroundAxis)] = angle;
    transform().setEulerAngles(angles);
}

void RotationAnimation::onAnimationProgress(float progress) {
    // From 350 to 10 at progress 0.5, lerpAngle passes through 360, while lerpUnclamped gives 180.
    applyAngle(toNearest ? engine::mathf::lerpAngle(fromAngle, toAngle, progress)
                         : engine::mathf::lerpUnclamped(fromAngle, toAngle, progress));
}

void RotationAnimation::onAnimationDone() { applyAngle(playBack ? fromAngle : toAngle); }

}  // namespace game
