/*
 * Keeps a heading in currentRotation and eases it towards a wanted yaw. start() takes the first
 * heading from the transform, after the optional drop to the ground. Each update() asks
 * targetRotation() for the wanted yaw, damps towards it and turns the transform. rotationVelocity
 * carries the turning speed from one frame to the next.
 */
#include "game/enemies/enemy_rotation_movement.h"

#include <cmath>
#include <limits>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/smooth_damp.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/aggro_state.h"
#include "game/enemies/enemy.h"
#include "game/enemies/sibling.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"

namespace game {

void EnemyRotationMovement::start() {
    if (pullToGround) {
        if (engine::PhysicsWorld* world = engine::PhysicsWorld::current()) {
            const auto hit = world->raycast(transform().position(), engine::Vector3::down(), kGroundRayLength, groundLayer);
            // Without a hit within kGroundRayLength the enemy stays where it was placed.
            if (hit) transform().setPosition(hit->point);
        }
    }
    currentRotation = Levitating::vectorToAngle(transform().forward());
}

// Without a hub, aggro or anyone to aim at, the answer is the present heading, so no new turn is
// asked for.
float EnemyRotationMovement::targetRotation() const {
    const Enemy* hub = enemy.get();
    const AggroState* aggro = hub ? sibling<AggroState>(hub->aggro) : nullptr;
    if (!aggro || !aggro->hasAggro()) return currentRotation;
    const engine::GameObject* target = aggro->attackTargetObject();
    if (!target) {
        const Boy* boy = Boy::instance();
        if (!boy) return currentRotation;
        target = &boy->gameObject();
    }
    return Levitating::vectorToAngle(target->transform().position() - transform().position());
}

void EnemyRotationMovement::update() {
    const float target = targetRotation();
    const engine::Time& t = engine::time();
    float next = currentRotation;
    // With time all but stopped the damping is skipped, which leaves rotationVelocity untouched
    // for when time runs again.
    if (t.timeScale >= 0.01f) {
        next = engine::mathf::smoothDampAngle(currentRotation, target, rotationVelocity, rotationTime,
                                              std::numeric_limits<float>::infinity(), t.deltaTime);
    }
    // A step from 30 to 30.05 degrees is kept in currentRotation but not written to the transform.
    if (std::fabs(next - currentRotation) > kMinimumTurn) {
        transform().setRotation(engine::Quaternion::euler({0.0f, next, 0.0f}));
    }
    currentRotation = next;
}

void EnemyRotationMovement::declareFields(engine::Fields<EnemyRotationMovement>& f) {
    f.field("rotationTime", &EnemyRotationMovement::rotationTime)
        .field("enemy", &EnemyRotationMovement::enemy)
        .field("pullToGround", &EnemyRotationMovement::pullToGround)
        .field("groundLayer", &EnemyRotationMovement::groundLayer)
        .field("currentRotation", &EnemyRotationMovement::currentRotation)
        .field("rotationVelocity", &EnemyRotationMovement::rotationVelocity);
}

}  // namespace game
