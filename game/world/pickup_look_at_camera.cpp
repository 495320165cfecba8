#include "game/world/pickup_look_at_camera.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"

namespace game {

void PickupLookAtCamera::declareFields(engine::Fields<PickupLookAtCamera>&) {}

void PickupLookAtCamera::update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    engine::Transform& place = transform();
    const engine::Vector3 toCamera = eye.position() - place.position();
    const engine::Vector3 forward = engine::Vector3::cross(toCamera, eye.right());
    // Right under the camera's right axis there is no way to face: keep the last rotation.
    if (forward.sqrMagnitude() <= 0.0f) return;
    place.setRotation(engine::Quaternion::lookRotation(forward, eye.up()));
}

}  // namespace game
