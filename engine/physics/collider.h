#pragma once
// Collider: the shape of a scene object in the physics world, placed by the object's Transform
// (scaled by its lossy scale). A solid box, sphere or capsule under an enabled Rigidbody (on the
// same object or an ancestor) is part of that body. Every other collider stands alone: static
// until its Transform first moves, kinematic from then on (it follows the Transform at each fixed
// step and pushes bodies, but nothing pushes it back). Two static colliders never meet.
//
// A trigger is never solid: nothing bounces off it, and the objects on both sides get
// onTriggerEnter/Stay/Exit. Solid contacts give onCollisionEnter/Stay/Exit; see PhysicsWorld for
// when reports arrive and what a collider that leaves the simulation reports.
//
// Colliders join the running PhysicsWorld (PhysicsWorld::current()) when enabled and leave it when
// disabled, deactivated or destroyed. The layer is the object's layer.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/math/bounds.h"
#include "engine/physics/triangle_mesh.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
}

class Collider : public Component {
public:
    // The shape, in the object's local space before its scale: what the physics world builds.
    struct Shape {
        enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
        Kind kind = Kind::Box;
        Vector3 center;
        Vector3 size = Vector3::one();  // box: full size
        float radius = 0.5f;            // sphere, capsule
        float height = 2.0f;            // capsule: end to end, caps included
        int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
        std::shared_ptr<const TriangleMesh> mesh;
    };

    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // Surface material. Contacts multiply the two sides' values; a body uses its first collider's.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    int layer() const;
    // The body this collider moves with, or none (also none while it is not simulated).
    Rigidbody* attachedRigidbody() const;
    // The world it takes part in, or none while disabled (or when no world runs).
    PhysicsWorld* world() const { return world_; }

    // World-axis box around the shape as its Transform places it now.
    virtual Bounds bounds() const = 0;
    virtual Shape shape() const = 0;

    void onEnable() override;
    void onDisable() override;

    template <typename F>
    static void declareFields(F& f) {
        f.field("isTrigger", &Collider::trigger_)
            .field("friction", &Collider::friction_)
            .field("bounciness", &Collider::bounciness_);
    }

protected:
    Collider() = default;
    // Subclasses call this whenever a dimension changes, so the world rebuilds the shape.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
    // Kept across leaving and rejoining the world, so a collider back within a step is the same
    // collider to its contacts, and one that has moved stays kinematic. Serials count colliders
    // in the order they first joined a world: the order of reports and query results.
    uint64_t serial_ = 0;
    bool moved_ = false;
    bool trigger_ = false;
    bool simulated_ = false;  // between onEnable and onDisable
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};

}  // namespace engine
