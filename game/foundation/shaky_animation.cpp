/*
 * Offsets local x from a position recorded in awake, and puts that position back when a run ends.
 */
#include "game/foundation/shaky_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace game {

void ShakyAnimation::declareFields(engine::Fields<ShakyAnimation>& f) {
    f.base<AnimationBehaviour>().field("amount", &ShakyAnimation::amount);
}

void ShakyAnimation::awake() { initialPosition_ = transform().localPosition(); }

void ShakyAnimation::onAnimationProgress(float progress) {
    engine::Vector3 position = initialPosition_;
    // Added to the recorded x, so steps do not accumulate: x 3, amount 10 and progress 0.5 give 8.
    position.x += amount * progress;
    transform().setLocalPosition(position);
}

void ShakyAnimation::onAnimationDone() { transform().setLocalPosition(initialPosition_); }

}  // namespace game
