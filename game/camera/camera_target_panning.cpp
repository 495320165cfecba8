/*
 * Drags this object across the ground with fingers or the left mouse button. update turns input
 * into phases for apply, which projects a pointer's previous and current screen points onto a
 * level plane and moves the object by the opposite of their difference. `touches` carries each
 * pointer's last point from one frame to the next, until it ends.
 */
#include "game/camera/camera_target_panning.h"

#include <algorithm>
#include <optional>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/plane.h"
#include "game/foundation/raycast.h"

namespace game {

namespace {

// Uses the plane y = 0 instead of the real ground, so bumps in the terrain do not make the drag
// jump. The result is empty when the ray misses the plane.
std::optional<engine::Vector3> groundPlaneHit(const engine::Vector3& screen) {
    return Raycast::screenRaycast(engine::Vector2{screen.x, screen.y})
        .planeHit(engine::Plane(engine::Vector3::up(), engine::Vector3::zero()));
}

}  // namespace

void CameraTargetPanning::update() {
    const engine::Input& in = engine::input();
    for (const engine::Touch& touch : in.touches()) {
        const engine::Vector3 screen{touch.position.x, touch.position.y, 0};
        // A cancelled touch must end too, or its entry would stay and a later touch with the same
        // identifier would start with a leap from the old point.
        const bool ended = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        apply(touch.fingerId, screen, touch.phase == engine::TouchPhase::Began ? Phase::Began
                                      : ended                                  ? Phase::Ended
                                                                               : Phase::Moved);
    }
    // The mouse is read only in frames without touches: the first finger also drives the mouse,
    // and with the same identifier 0 its drag would otherwise be applied twice.
    if (in.touchCount() > 0) return;
    const engine::Vector3 mouse{in.mousePosition().x, in.mousePosition().y, 0};
    if (in.getMouseButtonDown(0)) {
        apply(0, mouse, Phase::Began);
    } else if (in.getMouseButtonUp(0)) {
        apply(0, mouse, Phase::Ended);
    } else if (in.getMouseButton(0)) {
        apply(0, mouse, Phase::Moved);
    }
}

void CameraTargetPanning::apply(int id, const engine::Vector3& screen, Phase phase) {
    auto tracked = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.id == id; });
    if (tracked == touches.end()) {
        // Both points start equal, so a new pointer shifts nothing in its first frame, whatever
        // its phase.
        touches.push_back(Touch{id, screen, screen});
        tracked = touches.end() - 1;
    } else {
        tracked->previous = tracked->current;
        tracked->current = screen;
    }
    const std::optional<engine::Vector3> now = groundPlaneHit(tracked->current);
    const std::optional<engine::Vector3> before = groundPlaneHit(tracked->previous);
    if (now && before) {
        // World placement throughout: the ground hit is a world point, so the candidate must be too.
        const engine::Vector3 candidate = transform().position() - (*now - *before);
        // Subtracting makes the ground seem to stick to the finger: a drag from x = 1 to x = 3
        // takes the object from x = 10 to x = 8. The probe starts above the candidate so that
        // higher ground is found as well.
        const Raycast down(candidate + engine::Vector3::up() * kProbeHeight, engine::Vector3::down(), kProbeLength,
                           groundLayerMask);
        // The hit supplies the height; with no ground below, the object stays where it is, which
        // keeps it within the ground layers.
        if (const std::optional<Raycast::Hit> hit = down.hit()) transform().setPosition(hit->point);
    }
    // Erased last, so movement in the release frame still counts.
    if (phase == Phase::Ended) touches.erase(tracked);
}

void CameraTargetPanning::declareFields(engine::Fields<CameraTargetPanning>& f) {
    f.field("groundLayerMask", &CameraTargetPanning::groundLayerMask);
}

}  // namespace game
