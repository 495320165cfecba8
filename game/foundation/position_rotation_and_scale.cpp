/*
 * Copies an object's position, rotation and scale out of its transform; only the rotation is taken
 * in world space.
 */
#include "game/foundation/position_rotation_and_scale.h"

#include "engine/core/game_object.h"

namespace game {

PositionRotationAndScale getPositionRotationAndScale(const engine::GameObject& object) {
    const engine::Transform& transform = object.transform();
    return {transform.localPosition(), transform.rotation(), transform.localScale()};
}

}  // namespace game
