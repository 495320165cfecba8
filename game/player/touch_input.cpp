/*
 * Turns touches or the mouse into screen points, and screen points into ground points. The
 * functions keep no state of their own: the caller's finger id is the only memory between calls,
 * and followedFinger both reads and rewrites it.
 */
#include "game/player/touch_input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/input.h"
#include "engine/math/plane.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/foundation/raycast.h"

namespace game::touch_input {

std::optional<engine::Vector3> followedFinger(std::optional<int>& touchFingerIndex) {
    const engine::Input& in = engine::input();
    if (in.touchSupported()) {
        // Despite its name the value is a finger id, not a position in the list, so the finger is
        // found wherever it stands among the touches.
        if (touchFingerIndex) {
            for (const engine::Touch& touch : in.touches()) {
                if (touch.fingerId == *touchFingerIndex) return engine::Vector3{touch.position.x, touch.position.y, 0};
            }
        }
        // Without a current event system no touch counts as being on the interface.
        const engine::EventSystem* events = engine::EventSystem::current();
        for (const engine::Touch& touch : in.touches()) {
            // A finger that lands on a button works the button, not the boy.
            if (touch.phase == engine::TouchPhase::Began && !(events && events->isPointerOverUIElement(touch.position))) {
                touchFingerIndex = touch.fingerId;
                return engine::Vector3{touch.position.x, touch.position.y, 0};
            }
        }
        // If the old id were kept, a later touch with the same id would be followed at once,
        // skipping the checks above.
        touchFingerIndex.reset();
        return std::nullopt;
    }
    if (!in.mousePresent()) throw std::runtime_error("No touch or mouse input available");
    if (!in.getMouseButton(0)) return std::nullopt;
    const engine::Vector2 mouse = in.mousePosition();
    return engine::Vector3{mouse.x, mouse.y, 0};
}

std::optional<engine::Vector3> groundPoint(const engine::Camera& camera, const engine::Vector3& screenPoint) {
    const Raycast ray(camera.screenPointToRay(engine::Vector2{screenPoint.x, screenPoint.y}));
    return ray.planeHit(engine::Plane(engine::Vector3::up(), engine::Vector3::zero()));
}

engine::Vector2 screenSize() {
    const engine::Input& in = engine::input();
    return engine::Vector2{static_cast<float>(std::max(in.screenWidth(), 1)),
                           static_cast<float>(std::max(in.screenHeight(), 1))};
}

}  // namespace game::touch_input
