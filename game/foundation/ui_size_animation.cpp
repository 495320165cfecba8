/*
 * Turns progress into a width and a height, and lets apply write only the enabled dimensions to
 * the element's sizeDelta. Both values are computed every time; the flags matter only in apply.
 */
#include "game/foundation/ui_size_animation.h"

#include "engine/assets/fields.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/required_reference.h"

namespace game {

void UISizeAnimation::declareFields(engine::Fields<UISizeAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("animateWidth", &UISizeAnimation::animateWidth)
        .field("widthFrom", &UISizeAnimation::widthFrom)
        .field("widthTo", &UISizeAnimation::widthTo)
        .field("animateHeight", &UISizeAnimation::animateHeight)
        .field("heightFrom", &UISizeAnimation::heightFrom)
        .field("heightTo", &UISizeAnimation::heightTo);
}

void UISizeAnimation::apply(float width, float height) {
    auto* element = getComponent<engine::RectTransform>();
    // The element is looked up on every call and must exist, even when both flags are off.
    if (!element) throw MissingReference("RectTransform");
    // Starts from the current size, so a disabled dimension is written back unchanged.
    engine::Vector2 size = element->sizeDelta();
    if (animateWidth) size.x = width;
    if (animateHeight) size.y = height;
    element->setSizeDelta(size);
}

void UISizeAnimation::onAnimationProgress(float progress) {
    // A width from 100 to 200 at progress 1.2 overshoots to 220.
    apply(engine::mathf::lerpUnclamped(widthFrom, widthTo, progress),
          engine::mathf::lerpUnclamped(heightFrom, heightTo, progress));
}

void UISizeAnimation::onAnimationDone() {
    apply(playBack ? widthFrom : widthTo, playBack ? heightFrom : heightTo);
}

}  // namespace game
