/*
 * Builds rays and finds what they meet. hit does the physics cast and tryHit wraps it for callers
 * that want a bool and out parameters, while planeHit is plain geometry and works without a
 * physics world.
 */
#include "game/foundation/raycast.h"

#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace game {

Raycast Raycast::screenRaycast(const engine::Vector2& screenPoint, uint32_t mask) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw std::runtime_error("screenRaycast: there is no main camera");
    return Raycast(camera->screenPointToRay(screenPoint), mask);
}

std::optional<Raycast::Hit> Raycast::hit() const {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    if (!world) return std::nullopt;
    const std::optional<engine::RaycastHit> found =
        world->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!found) return std::nullopt;
    return Hit{found->point, engine::Ref<engine::Collider>(found->collider)};
}

bool Raycast::tryHit(engine::Vector3& point, engine::Ref<engine::Collider>& collider) const {
    if (std::optional<Hit> found = hit()) {
        point = found->point;
        collider = found->collider;
        return true;
    }
    // Both outputs are overwritten on a miss too, so a caller that reuses its variables does not
    // keep an earlier hit.
    point = engine::Vector3::zero();
    collider = nullptr;
    return false;
}

std::optional<engine::Vector3> Raycast::planeHit(const engine::Plane& plane) const {
    const engine::Ray ray(origin, direction);
    // Distance along the ray: from a height of 10 straight down to a plane at height 0, it becomes
    // 10.
    float enter = 0.0f;
    if (!plane.raycast(ray, enter)) return std::nullopt;
    return ray.getPoint(enter);
}

}  // namespace game
