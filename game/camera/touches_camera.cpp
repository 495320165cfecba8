/*
 * Keeps the helper at kPosition and turns it with the main camera.
 */
#include "game/camera/touches_camera.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

void TouchesCamera::place() {
    engine::Camera* main = camera.get();
    if (!main) main = engine::Camera::main();
    // A main camera on this same object has no other rotation to copy, so only the position is
    // set.
    if (main && &main->gameObject() != &gameObject()) {
        transform().setPositionAndRotation(kPosition, main->transform().rotation());
    } else {
        transform().setPosition(kPosition);
    }
}

void TouchesCamera::declareFields(engine::Fields<TouchesCamera>& f) { f.field("camera", &TouchesCamera::camera); }

}  // namespace game
