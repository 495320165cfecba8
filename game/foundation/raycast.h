#pragma once
// Raycast: a ray to cast into the physics world, as a value (origin, direction, length, layers,
// whether trigger volumes count), and Raycast::Hit, the nearest thing it met.
//
// Casting goes through the running PhysicsWorld; with none running, nothing is ever hit. A zero
// direction meets nothing, and a ray that starts inside a collider does not meet that collider.
#include <cstdint>
#include <optional>

#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
}

namespace game {

struct Raycast {
    struct Hit {
        engine::Vector3 point;                 // world space
        engine::Ref<engine::Collider> collider;  // reads as empty once the collider is gone
    };

    engine::Vector3 origin;
    engine::Vector3 direction = engine::Vector3::forward();
    float maxDistance = engine::mathf::infinity;
    uint32_t layerMask = engine::Layers::kAll;
    bool hitTriggers = false;

    Raycast() = default;
    Raycast(const engine::Vector3& rayOrigin, const engine::Vector3& rayDirection, float distance,
            uint32_t mask = engine::Layers::kAll)
        : origin(rayOrigin), direction(rayDirection), maxDistance(distance), layerMask(mask) {}
    // Unlimited length.
    explicit Raycast(const engine::Ray& ray, uint32_t mask = engine::Layers::kAll)
        : origin(ray.origin()), direction(ray.direction()), layerMask(mask) {}

    // The ray from the main camera through a screen point (pixels, origin bottom-left). Without a
    // main camera there is nothing to cast from: a level-data fault, thrown as an error.
    static Raycast screenRaycast(const engine::Vector2& screenPoint, uint32_t mask = engine::Layers::kAll);

    // The nearest hit within maxDistance on the layers of layerMask (trigger volumes only with
    // hitTriggers), or nothing.
    std::optional<Hit> hit() const;
    // The same cast: true with the hit's point and collider, or false with the zero vector and none.
    bool tryHit(engine::Vector3& point, engine::Ref<engine::Collider>& collider) const;
    // Where the unlimited ray meets the plane (length and layers play no part), when the plane lies
    // ahead of the origin; nothing when it lies behind or the ray runs parallel to it.
    std::optional<engine::Vector3> planeHit(const engine::Plane& plane) const;
    // Debug drawing in the editor; the game has none, so it does nothing.
    void draw(const engine::Color&) const {}
};

}  // namespace game
