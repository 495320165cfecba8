#pragma once
// Touches on the interface. Each frame (update) it turns touches into button presses: a finger
// that goes down on a button and comes up over the same button presses it (click); one that comes
// up elsewhere or is cancelled presses nothing. Without touches in a frame the left mouse button
// does the same (pointer id kMousePointerId), so a touch that also drives the mouse counts once.
//
// What a point hits: the raycast-target graphics, active and enabled, of active and enabled
// canvases, whose own canvas is enabled and whose groups block raycasts, with the point inside
// them. Canvases of higher sorting order come first (equal orders: the later enabled first);
// within a canvas, later graphics in depth-first order are on top. The topmost hit decides which
// button a touch belongs to (the first Button on the hit object or above it).
//
// The game asks whether a touch is over the interface through the current event system:
//   if (auto* events = EventSystem::current(); events && events->isPointerOverUIElement(p)) ...
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {

class Button;
class Graphic;

class EventSystem final : public Component {
public:
    static constexpr int kMousePointerId = -1;

    // The first enabled event system of the running engine, or nullptr.
    static EventSystem* current();

    // Every graphic hit at the screen point, topmost first.
    static std::vector<Graphic*> raycastAll(const Vector2& screenPoint);

    bool isPointerOverUIElement(const Vector2& screenPoint) const;
    // Over the interface where the touch with that finger id is this frame (kMousePointerId: the
    // mouse); false when there is no such touch.
    bool isPointerOverUIElement(int pointerId) const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Press {
        int pointerId = 0;
        Ref<Button> button;
    };
    void pointerDown(int pointerId, const Vector2& position);
    void pointerUp(int pointerId, const Vector2& position, bool canceled);

    std::vector<Press> presses_;
};

}  // namespace engine
