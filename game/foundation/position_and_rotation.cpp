/*
 * Copies an object's position and rotation out of its transform, each taken from a different
 * space.
 */
#include "game/foundation/position_and_rotation.h"

#include "engine/core/game_object.h"

namespace game {

PositionAndRotation getPositionAndRotation(const engine::GameObject& object) {
    const engine::Transform& transform = object.transform();
    return {transform.localPosition(), transform.rotation()};
}

}  // namespace game
