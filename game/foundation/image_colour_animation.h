/*
 * Declares an animation that overrides the begin, progress and done hooks of AnimationBehaviour,
 * each of them writing the colour of one image.
 */
#pragma once
// ImageColourAnimation: tints an interface image from `from` to `to` (unclamped).
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class ImageColourAnimation : public AnimationBehaviour {
public:
    // Declared as a required field, since each hook needs it.
    engine::Ref<engine::Image> image;
    // With both colours left at white, the image is simply held white.
    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::white();

    static void declareFields(engine::Fields<ImageColourAnimation>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;
};

}  // namespace game
