/*
 * Cancels the effect of a parent's rotation on its child by restoring a stored world offset and
 * rotation in lateUpdate.
 */
#include "game/foundation/keep_world_position.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace game {

void KeepWorldPosition::declareFields(engine::Fields<KeepWorldPosition>&) {}

engine::Vector3 KeepWorldPosition::parentPosition() const {
    const engine::Transform* parent = transform().parent();
    // Zero makes the offset the plain world position when there is no parent.
    return parent ? parent->position() : engine::Vector3::zero();
}

void KeepWorldPosition::onEnable() {
    // A world-space difference, so the parent's turning never rotates it.
    offset = transform().position() - parentPosition();
    worldRotation = transform().rotation();
}

void KeepWorldPosition::lateUpdate() {
    transform().setPositionAndRotation(parentPosition() + offset, worldRotation);
}

}  // namespace game
