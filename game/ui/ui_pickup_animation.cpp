/*
 * Launches copies of a template icon across the canvas between two points. The public animate
 * methods first fill in missing references through resolve, then turn their end points into canvas
 * units with the two canvasPointOf forms, and hand both to fly, which makes and starts the copy.
 * No list of flights is kept: the copies are children of this element, and flightsUnderWay counts
 * them there.
 */
#include "game/ui/ui_pickup_animation.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/ui_move_animation.h"
#include "game/state/resource_type.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_items_panel.h"

namespace game {

void UIPickupAnimation::declareFields(engine::Fields<UIPickupAnimation>& f) {
    f.field("pickupAnimationOrigin", &UIPickupAnimation::pickupAnimationOrigin)
        .field("pickupAnimationTemplate", &UIPickupAnimation::pickupAnimationTemplate)
        .field("pickupAnimationTarget", &UIPickupAnimation::pickupAnimationTarget)
        .field("uiItemsPanel", &UIPickupAnimation::uiItemsPanel)
        .field("canvas", &UIPickupAnimation::canvas);
}

void UIPickupAnimation::start() {
    resolve();
    if (UIMoveAnimation* source = pickupAnimationTemplate.get()) source->gameObject().setActive(false);
}

// Called from start and again before each flight, so a flight asked for before start, or after a
// reference has become empty, still gets a camera and canvas. References already set are left
// alone.
void UIPickupAnimation::resolve() {
    if (!camera) camera = engine::Camera::main();
    if (!canvas) canvas = gameObject().getComponentInParent<engine::Canvas>(true);
}

float UIPickupAnimation::scaleFactor() const {
    const engine::Canvas* shown = canvas.get();
    const float factor = shown ? shown->rootCanvas()->scaleFactor() : 1.0f;
    // The result is used as a divisor, so a factor of 0 or less is replaced by 1, as is a missing
    // canvas.
    return factor > 0 ? factor : 1.0f;
}

engine::Vector2 UIPickupAnimation::canvasPointOf(const engine::Vector3& world) const {
    const engine::Camera* view = camera.get();
    if (!view) return {};
    const engine::Vector3 screen = view->worldToScreenPoint(world);
    // Screen pixels to canvas units: with a scale factor of 2, pixel (960, 540) becomes (480,
    // 270). The depth in screen.z is not used.
    return engine::Vector2(screen.x, screen.y) / scaleFactor();
}

engine::Vector2 UIPickupAnimation::canvasPointOf(const engine::RectTransform& element, const engine::Vector2& local) const {
    const engine::Vector3 world = element.transform().transformPoint(engine::Vector3(local.x, local.y, 0));
    // Overlay canvases draw their world space as screen pixels.
    const engine::Camera* view = element.canvasCamera();
    // No camera here means the world position already is the pixel position, so projecting it
    // would be wrong. The camera asked is the element's own canvas camera, not the one used for
    // points in the world.
    const engine::Vector3 screen = view ? view->worldToScreenPoint(world) : world;
    return engine::Vector2(screen.x, screen.y) / scaleFactor();
}

void UIPickupAnimation::animateResourcePickup(const ResourceType* resource, const engine::Vector3& from,
                                              std::optional<engine::Vector2> to, bool back) {
    resolve();
    engine::Vector2 end;
    if (to) {
        end = *to;
    } else {
        UIItemCount* counter = uiItemsPanel ? uiItemsPanel->getItemCountPanel(resource) : nullptr;
        engine::RectTransform* target = counter ? counter->getComponent<engine::RectTransform>() : nullptr;
        // Reached when there is no panel, no counter for this kind, or a counter without a
        // RectTransform. If this target is missing too, the flight is dropped without a sign to
        // the caller.
        if (!target) target = pickupAnimationTarget.get();
        if (!target) return;
        // The offset is in the counter's own space, so it goes through the counter's transform and
        // grows or shrinks with its scale.
        end = canvasPointOf(*target, engine::Vector2(kCounterOffset, 0));
    }
    const engine::Vector2 start = canvasPointOf(from);
    // Only the ends are swapped for a flight back; both points are worked out in the same way for
    // either direction.
    back ? fly(resource, end, start) : fly(resource, start, end);
}

void UIPickupAnimation::animateResourcePickupTo(const ResourceType* resource, const engine::Vector3& from,
                                                engine::RectTransform* toElement, const engine::Vector2& offset, bool back) {
    resolve();
    if (!toElement) return;
    const engine::Vector2 end = canvasPointOf(*toElement, offset);
    const engine::Vector2 start = canvasPointOf(from);
    back ? fly(resource, end, start) : fly(resource, start, end);
}

void UIPickupAnimation::animateResourceMove(const ResourceType* resource) {
    resolve();
    const engine::RectTransform* origin = pickupAnimationOrigin.get();
    const engine::RectTransform* target = pickupAnimationTarget.get();
    if (!origin || !target) return;
    // A rect's centre is in the element's own space and differs from its origin when the pivot is
    // off centre, hence the conversion of each centre through its own element.
    fly(resource, canvasPointOf(*origin, origin->rect().center()), canvasPointOf(*target, target->rect().center()));
}

int UIPickupAnimation::flightsUnderWay() const {
    int flying = 0;
    const engine::Transform& layer = transform();
    for (size_t i = 0; i < layer.childCount(); ++i) {
        const engine::GameObject& child = layer.child(i).gameObject();
        const auto* flight = child.getComponent<UIMoveAnimation>();
        // The template may itself be a child of this layer and is left out. A copy that is no
        // longer alive, or is switched off, does not count either, even while it is still in the
        // child list.
        flying += flight && flight != pickupAnimationTemplate.get() && child.alive() && child.activeSelf() ? 1 : 0;
    }
    return flying;
}

void UIPickupAnimation::fly(const ResourceType* resource, const engine::Vector2& from, const engine::Vector2& to) {
    UIMoveAnimation* source = pickupAnimationTemplate.get();
    // Without a template, or while this layer is hidden, the request is dropped rather than kept
    // for later.
    if (!source || !gameObject().activeInHierarchy()) return;
    engine::GameObject* copy = engine::instantiate(source->gameObject(), &transform());
    UIMoveAnimation* flight = copy ? copy->getComponent<UIMoveAnimation>() : nullptr;
    if (!flight) return;
    copy->transform().setLocalRotation(engine::Quaternion::identity());
    // The template is switched off in start, and a copy of it begins switched off as well.
    copy->setActive(true);
    if (engine::Image* icon = copy->getComponent<engine::Image>(); icon && resource) icon->setSprite(resource->icon);
    // Set before the flight begins, so that the copy is removed on landing and does not pile up
    // under this layer.
    flight->onCompletion = AnimationBehaviour::CompletionAction::destroy;
    flight->perform(from, to);
}

}  // namespace game
