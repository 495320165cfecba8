#pragma once
// PhysicsWorld: the running physics simulation (Bullet inside). It takes part in the frame as an
// engine system: each engine fixed step it
//   1. takes the placement of every body and collider that game code moved (syncTransforms),
//   2. advances the simulation by exactly one step,
//   3. writes the bodies' new placements back to their Transforms,
//   4. finds what touches now, and compares it with the previous step;
// then, after the step, it delivers the reports: triggers first, then collisions, pairs in the
// order their colliders first joined a world, to the enabled components of both objects (and of
// the objects carrying their rigidbodies) whose hook mask asks for them.
//
// Reports happen in the step in which the contact begins or ends. Triggers are tested where
// everything is at the end of the step. Solid contacts are the ones the step's solver worked on,
// found where things were when the step began: a body knocked off the ground is still touching it
// in that step and reports its exit in the next. Closer than 1 mm counts as touching, so resting
// bodies don't flicker. Only pairs with something the solver can push (a non-kinematic body)
// make solid contacts.
//
// Leaving the simulation: a contact that ends because one side left (its collider disabled, its
// object deactivated) ends like any separation: an exit in the next step, to whichever side still
// listens, with the collider that left. One that is back before that step never left. A destroyed
// collider reads as gone at once and can't be handed to anyone, so its contacts end silently: no
// exit on either side. Whoever keeps a list of what is inside must drop destroyed entries itself.
//
// Layers: each collider is on its object's layer; a 32 by 32 matrix says which layers collide
// (all of them at first). Queries take a mask with one bit per layer and see a collider when its
// layer's bit is set. Same inputs give the same results, bit for bit, on the same build.
//
// The world must be constructed before the colliders that use it are enabled and destroyed before
// its engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/engine_system.h"
#include "engine/core/layers.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Engine;
class PhysicsWorld;
class Rigidbody;

namespace detail {
void setNarrowPhaseOverlaps(PhysicsWorld& world, bool narrowPhaseOnly);
}

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float kInfinity = mathf::infinity;

    // Joins the engine's frame.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The most recently constructed world still alive, or none.
    static PhysicsWorld* current();

    Engine& engine() const { return *engine_; }

    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& gravity) { gravity_ = gravity; }

    // Whether colliders on layers a and b meet (both ways). Layers outside 0..31 are ignored.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Takes the current Transform placement of everything simulated. Each fixed step starts with
    // this; call it when queries must see objects moved since the last step.
    void syncTransforms();

    // Queries. Directions need not be unit length (a zero direction meets nothing); maxDistance
    // may be infinite. Triggers are met only when hitTriggers is set. A cast that starts inside a
    // collider doesn't meet it. Queries see the placements of the last fixed step (or
    // syncTransforms). Boxes have edges rounded by Bullet's collision margin (0.04), which shows
    // when something meets them right on an edge.
    std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                      uint32_t layerMask = Layers::kAll, bool hitTriggers = false);
    // Every collider the ray meets, nearest first, one hit per collider; fills `out` from the
    // front and answers how many were written (the nearest ones when there are more).
    size_t raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      bool hitTriggers, std::span<RaycastHit> out);
    // A sphere swept along the direction; the hit point is where it first touches.
    std::optional<RaycastHit> sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance = kInfinity, uint32_t layerMask = Layers::kAll,
                                         bool hitTriggers = false);
    // Colliders that overlap the volume (touching alone doesn't count), in order of creation;
    // fills `out` from the front and answers how many were written (at most out.size()).
    size_t overlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers,
                         std::span<Collider*> out);
    size_t overlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                      uint32_t layerMask, bool hitTriggers, std::span<Collider*> out);
    bool checkSphere(const Vector3& center, float radius, uint32_t layerMask = Layers::kAll, bool hitTriggers = false);

    // Counts for tests and diagnostics.
    size_t colliderCount() const;
    size_t bodyCount() const;

    void fixedStep(float deltaTime) override;
    void afterFixedStep() override;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend void detail::setNarrowPhaseOverlaps(PhysicsWorld& world, bool narrowPhaseOnly);

    // Called by the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);  // trigger flag, material or shape changed
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void refreshBody(Rigidbody& body);  // mass, kinematic flag or constraints changed
    void rigidbodyWoke(Rigidbody& body);  // a body that wakes disabled still claims the colliders under it

    Engine* engine_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
