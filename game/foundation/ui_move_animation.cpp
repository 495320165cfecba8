/*
 * Converts progress into an anchored position between two stored points. Runs and immediate
 * placement both go through element(), which fills an empty reference from this object before
 * using it.
 */
#include "game/foundation/ui_move_animation.h"

#include "engine/assets/fields.h"
#include "game/foundation/required_reference.h"

namespace game {

void UIMoveAnimation::declareFields(engine::Fields<UIMoveAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("rectTransform", &UIMoveAnimation::rectTransform)
        .field("fromPoint", &UIMoveAnimation::fromPoint)
        .field("toPoint", &UIMoveAnimation::toPoint);
    f.operation("setImmediately", &UIMoveAnimation::setImmediately);
}

void UIMoveAnimation::awake() {
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
}

// Looks again if awake left the reference empty, then passes it through requireReference to get a
// plain reference.
engine::RectTransform& UIMoveAnimation::element() {
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
    return requireReference(rectTransform, "rectTransform");
}

void UIMoveAnimation::perform(const engine::Vector2& from, const engine::Vector2& to) {
    fromPoint = from;
    toPoint = to;
    beginAnimation();
}

// Points are taken by value so that they outlive the caller's arguments while the routine is
// suspended.
engine::Routine UIMoveAnimation::performRoutine(engine::Vector2 from, engine::Vector2 to) {
    fromPoint = from;
    toPoint = to;
    co_await animationRoutine();
}

void UIMoveAnimation::setImmediately(const engine::Vector2& point) { element().setAnchoredPosition(point); }

void UIMoveAnimation::onAnimationProgress(float progress) {
    // From (0, 0) to (100, 40), progress 0.25 gives (25, 10).
    element().setAnchoredPosition(engine::Vector2::lerp(fromPoint, toPoint, progress));
}

void UIMoveAnimation::onAnimationDone() { element().setAnchoredPosition(playBack ? fromPoint : toPoint); }

}  // namespace game
