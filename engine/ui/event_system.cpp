/*
 * Finds the graphics under a screen point and turns pointer input into button clicks. update()
 * passes each down or up event to pointerDown() or pointerUp(), and presses_ links the two by
 * pointer id across frames. Both ends of a press ask buttonHitAt(), which relies on the order
 * raycastAll() returns.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

ComponentRegistry<EventSystem>& registry() {
    static ComponentRegistry<EventSystem> systems;
    return systems;
}

Button* buttonHitAt(const Vector2& position) {
    const std::vector<Graphic*> hits = EventSystem::raycastAll(position);
    // Only the front hit counts, so a graphic with no button on or above it shields the buttons
    // underneath.
    return hits.empty() ? nullptr : hits.front()->gameObject().getComponentInParent<Button>();
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* system : registry().live()) {
        if (system->isActiveAndEnabled()) return system;
    }
    return nullptr;
}

void EventSystem::onEnable() { registry().add(this); }

void EventSystem::onDisable() {
    registry().remove(this);
    // Presses in progress are forgotten, so a finger lifted after the system is enabled again
    // clicks nothing.
    presses_.clear();
}

std::vector<Graphic*> EventSystem::raycastAll(const Vector2& screenPoint) {
    // Root canvases, topmost first: higher order first, then the later enabled.
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases.push_back(canvas);
    }
    // The stable sort keeps the reversed order among equals. Canvases A, B, C enabled in that
    // order with sorting orders 0, 1, 0 become C, B, A here and B, C, A after the sort.
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() > b->sortingOrder(); });

    std::vector<Graphic*> hits;
    for (Canvas* canvas : canvases) {
        // Places the root for the current screen before its graphics are tested against the point.
        canvas->refresh();
        std::vector<Graphic*> graphics = canvas->gameObject().getComponentsInChildren<Graphic>();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* graphic = *it;
            if (!graphic->enabled() || !graphic->raycastTarget()) continue;
            // The nearest canvas may be a nested one, which can be disabled while the root canvas
            // being walked is enabled.
            const Canvas* own = graphic->canvas();
            if (!own || !own->enabled()) continue;
            if (!CanvasGroup::effectiveBlocksRaycasts(graphic->gameObject())) continue;
            if (graphic->raycast(screenPoint)) hits.push_back(graphic);
        }
    }
    return hits;
}

bool EventSystem::isPointerOverUIElement(const Vector2& screenPoint) const { return !raycastAll(screenPoint).empty(); }

bool EventSystem::isPointerOverUIElement(int pointerId) const {
    const Input& in = input();
    if (pointerId == kMousePointerId) return isPointerOverUIElement(in.mousePosition());
    for (const Touch& touch : in.touches()) {
        if (touch.fingerId == pointerId) return isPointerOverUIElement(touch.position);
    }
    return false;
}

void EventSystem::update() {
    const Input& in = input();
    if (in.touchCount() > 0) {
        for (const Touch& touch : in.touches()) {
            switch (touch.phase) {
                case TouchPhase::Began: pointerDown(touch.fingerId, touch.position); break;
                case TouchPhase::Ended: pointerUp(touch.fingerId, touch.position, false); break;
                case TouchPhase::Canceled: pointerUp(touch.fingerId, touch.position, true); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: break;
            }
        }
        // Mouse buttons are not read in a frame with touches, even if those touches only moved.
        return;
    }
    if (in.getMouseButtonDown(0)) pointerDown(kMousePointerId, in.mousePosition());
    if (in.getMouseButtonUp(0)) pointerUp(kMousePointerId, in.mousePosition(), false);
}

void EventSystem::pointerDown(int pointerId, const Vector2& position) {
    // Keeps at most one press per pointer, so a press whose release never arrived cannot be
    // matched by a later one.
    std::erase_if(presses_, [&](const Press& press) { return press.pointerId == pointerId; });
    Button* button = buttonHitAt(position);
    if (button && button->isInteractable()) presses_.push_back(Press{pointerId, Ref<Button>(button)});
}

void EventSystem::pointerUp(int pointerId, const Vector2& position, bool canceled) {
    auto found = std::find_if(presses_.begin(), presses_.end(), [&](const Press& press) { return press.pointerId == pointerId; });
    if (found == presses_.end()) return;
    // The button is copied out and the entry erased before click() runs, so nothing here touches
    // presses_ afterwards. The null test matters because buttonHitAt() also returns null over
    // empty space, and two nulls would compare equal.
    Button* pressed = found->button.get();
    presses_.erase(found);
    if (!canceled && pressed && buttonHitAt(position) == pressed) pressed->click();
}

}  // namespace engine
