/*
 * Pairs each camera component with the type name that content loading finds it by. Changing one of
 * these strings breaks content that still uses the old name.
 */
#include "game/camera/camera_types.h"

#include "engine/assets/type_registry.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/camera/camera_target_panning.h"
#include "game/camera/touches_camera.h"

namespace game {

void registerCameraTypes(engine::TypeRegistry& types) {
    types.registerComponent<CameraController>("CameraController");
    types.registerComponent<CameraShake>("CameraShake");
    types.registerComponent<CameraTargetPanning>("CameraTargetPanning");
    types.registerComponent<TouchesCamera>("TouchesCamera");
}

}  // namespace game
