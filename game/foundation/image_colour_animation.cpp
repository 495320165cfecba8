/*
 * Writes a blend of two colours to an image as the animation advances. The begin and done hooks
 * set the exact end colours, swapped when playBack is set, so neither end depends on the last
 * progress value delivered.
 */
#include "game/foundation/image_colour_animation.h"

#include "engine/assets/fields.h"
#include "game/foundation/required_reference.h"

namespace game {

void ImageColourAnimation::declareFields(engine::Fields<ImageColourAnimation>& f) {
    f.base<AnimationBehaviour>()
        .required("image", &ImageColourAnimation::image)
        .field("from", &ImageColourAnimation::from)
        .field("to", &ImageColourAnimation::to);
}

void ImageColourAnimation::onAnimationBegin() { requireReference(image, "image").setColor(playBack ? to : from); }

void ImageColourAnimation::onAnimationProgress(float progress) {
    // Progress outside 0..1 overshoots: from 0 to 0.5 in a channel, progress 1.2 gives 0.6.
    requireReference(image, "image").setColor(engine::Color::lerpUnclamped(from, to, progress));
}

void ImageColourAnimation::onAnimationDone() { requireReference(image, "image").setColor(playBack ? from : to); }

}  // namespace game
