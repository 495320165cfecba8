/*
 * Turns the object around its vertical axis on each update, with a set attackTarget taking
 * precedence over moveDirection.
 */
#include "game/player/player_mesh_rotator.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/smooth_damp.h"

namespace game {

void PlayerMeshRotator::update() {
    if (engine::GameObject* target = attackTarget.get()) {
        // A smoothing time of 0 makes the turn immediate.
        turnTowards(target->transform().position() - transform().position(), 0);
    } else {
        turnTowards(moveDirection, rotationSpeed);
    }
}

void PlayerMeshRotator::turnTowards(const engine::Vector3& direction, float smoothTime) {
    // Too short a direction has no usable heading, so the present one is held.
    if (direction.magnitude() < 0.01f) return;
    // The velocity is fed back into the smoothing, so a single NaN would spoil each later yaw.
    if (std::isnan(rotationVelocity)) rotationVelocity = 0;
    const engine::Vector3 unit = direction.normalized();
    // The height difference plays no part: (1, 0, 1) gives 45 degrees.
    const float wanted = std::atan2(unit.x, unit.z) * 57.29578f;  // heading: 0 along +z, 90 along +x
    const float current = transform().localEulerAngles().y;
    const float yaw = engine::mathf::smoothDampAngle(current, wanted, rotationVelocity, smoothTime,
                                                     engine::mathf::infinity, engine::time().deltaTime);
    transform().setLocalRotation(engine::Quaternion::euler(0, yaw, 0));
}

void PlayerMeshRotator::declareFields(engine::Fields<PlayerMeshRotator>& f) {
    f.field("attackTarget", &PlayerMeshRotator::attackTarget)
        .field("moveDirection", &PlayerMeshRotator::moveDirection)
        .field("rotationVelocity", &PlayerMeshRotator::rotationVelocity)
        .field("rotationSpeed", &PlayerMeshRotator::rotationSpeed);
}

}  // namespace game
