#pragma once
// Internal to engine/physics: the Bullet side of PhysicsWorld. Only engine/physics/*.cpp include
// this; no header the game includes may (Bullet's headers are large and must stay out of it).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

inline btVector3 toBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline Vector3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A placement as last handed to Bullet, to notice when game code moves something.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    bool operator==(const Pose&) const = default;
};

// World placement of a collider's shape: its center carried through the object's transform.
inline Pose worldPose(const Collider& collider, const Vector3& center) {
    const Transform& t = collider.transform();
    return {t.transformPoint(center), t.rotation(), t.lossyScale()};
}

struct BodyRecord;

// Anything that owns a btCollisionObject in the Bullet world: a body, or a collider standing alone.
// Bullet's user pointer on the object points here; the pair filter reads it.
struct ObjectRecord {
    bool isBody = false;
    bool trigger = false;
    bool isStatic = true;   // a lone collider nothing has moved yet
    bool dynamic = false;   // a non-kinematic body
    bool inWorld = false;
    const GameObject* object = nullptr;
    BodyRecord* owner = nullptr;  // the body it moves with (a body's own record: itself)
    uint32_t layerBits = 0;       // the layers of the colliders in it
    uint32_t collidesWith = 0;    // the layers those layers meet
};

// The Bullet shape of one collider, at the collider's current scale.
struct ShapeHolder {
    std::shared_ptr<const TriangleMesh> meshData;  // keeps the triangles Bullet points into alive
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btCollisionShape> shape;  // null when there is nothing to collide with
};

struct ColliderRecord : ObjectRecord {
    PhysicsWorld::Impl* world = nullptr;
    size_t childIndex = 0;  // place in its body's children, while it is one of them
    Collider* collider = nullptr;
    uint64_t serial = 0;  // the collider's serial: the order of reports and query results
    int layer = 0;
    Collider::Shape shapeInfo;
    ShapeHolder shape;
    Pose pose;  // standalone: world placement of the shape; in a body: placement relative to it
    std::unique_ptr<btCollisionObject> standalone;  // set when not part of a body's compound
    BodyRecord* body = nullptr;                     // set when part of a body's compound
    Rigidbody* attached = nullptr;                  // the body it moves with, either way
    size_t index = 0;                               // place in Impl::colliders
    // A part's local placement when its place in the body was last worked out: a resting body
    // doesn't work it out again while these and the body's scale stay the same.
    const Transform* placedParent = nullptr;
    Vector3 placedLocalPosition;
    Quaternion placedLocalRotation;
    Vector3 placedLocalScale;
    // Standalone: Transform::latestChange() when the last sync took its placement; 0 before.
    uint64_t syncedAt = 0;
};

struct BodyRecord : ObjectRecord {
    Rigidbody* rigidbody = nullptr;
    // Shapes of parts that left since the compound was last built: it still points at them.
    std::vector<ShapeHolder> retired;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    // Index = child index in the compound once it is rebuilt; parts that left are null until then.
    std::vector<ColliderRecord*> children;
    bool needsRebuild = false;  // parts joined or left: listed in Impl::bodiesToRebuild
    std::vector<ColliderRecord*> followers;  // lone colliders (triggers, meshes) that move with it
    Pose pose;                 // the Transform placement last taken or written
    Vector3 velocityBeforeStep;
    bool moved = false;        // teleported or told where to go since the last step
    std::optional<Vector3> restingScale;  // its scale, while it rests where it was
    // Transform::latestChange() when the last sync took everything in; 0 when its parts changed
    // since. A resting body none of whose transforms changed after it has nothing to take.
    uint64_t syncedAt = 0;
    size_t index = 0;          // place in Impl::bodies
};

// A pair of colliders in contact during one step, in a canonical order (lower serial first).
struct PairState {
    bool trigger = false;
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    ObjectId idA;
    ObjectId idB;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    ObjectId bodyIdA;
    ObjectId bodyIdB;
    Vector3 velocityA;  // before the step
    Vector3 velocityB;
    Vector3 impulseOnA;
    uint32_t contactBegin = 0;  // contacts seen from A, in Impl::contacts
    uint32_t contactCount = 0;
};

inline bool pairLess(const PairState& x, const PairState& y) {
    if (x.trigger != y.trigger) return x.trigger;  // triggers first
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
}
inline bool samePair(const PairState& x, const PairState& y) {
    return x.trigger == y.trigger && x.serialA == y.serialA && x.serialB == y.serialB;
}

enum class ReportKind : uint8_t { Enter, Stay, Exit };

struct Report {
    ReportKind kind;
    PairState pair;
};

// One solid contact point found in the step, before grouping by pair.
struct RawContact {
    ColliderRecord* a;  // lower serial
    ColliderRecord* b;
    Vector3 point;
    Vector3 normalTowardsA;
    float separation;
    float impulse;
};

// One hit of a ray or sweep, before it becomes a RaycastHit.
struct QueryHit {
    float fraction;
    ColliderRecord* collider;
    Vector3 normal;
    Vector3 point;
};

// Runs narrowphase for solid pairs during the step and for trigger pairs after it, when the
// bodies have moved: so triggers see where things are at the end of the step.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& world);
    bool triggerPass = false;
    PhysicsWorld::Impl& world;
    // A trigger is tested against a resting body too: Bullet skips pairs of two sleeping objects,
    // and a resting body inside a static trigger must not read as having left it.
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

// Bullet's world, minus the work it would do for bodies at rest: it predicts the motion of every
// body, asleep or not, and only the awake ones move.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

// Which pairs Bullet considers at all: layers, and who can meet whom.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

inline ObjectRecord* recordOf(const btCollisionObject* object) {
    return static_cast<ObjectRecord*>(object->getUserPointer());
}
// The collider behind a Bullet object and, for a body, the child index in its compound.
ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex);

// Queries see a collider when the bit of its layer is in the mask (Bullet's own filter tests group
// and mask both ways, which is not what a layer mask means), and triggers only when asked to.
inline bool proxyMatches(const btBroadphaseProxy* proxy, uint32_t mask) {
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}
inline bool colliderMatches(const ColliderRecord& record, uint32_t mask, bool hitTriggers) {
    return (Layers::bit(record.layer) & mask) != 0 && (hitTriggers || !record.trigger);
}

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<detail::Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<detail::DynamicsWorld> world;
    detail::PairFilter filter;

    std::array<uint32_t, kLayerCount> matrix{};  // matrix[a] bit b: layers a and b collide
    bool matrixChanged = false;
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    // For each of `colliders`: whether it has an object of its own in the Bullet world, so the
    // sync visits only those without reading every record.
    std::vector<uint8_t> standaloneAt;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    // Bodies whose parts changed, rebuilt once before anything reads them (the step, a query):
    // a load that adds thousands of parts to one body builds its compound once.
    std::vector<detail::BodyRecord*> bodiesToRebuild;

    // Reports: the pairs of the last step, the step being built, and what to deliver.
    std::vector<detail::PairState> previous;
    std::vector<detail::PairState> current;
    std::vector<detail::RawContact> rawContacts;
    std::vector<ContactPoint> contacts;
    std::vector<ContactPoint> flipped;
    std::vector<detail::Report> reports;
    btManifoldArray manifolds;
    // Reused by queries, so they don't allocate once warmed up.
    std::vector<detail::QueryHit> queryHits;
    std::vector<detail::ColliderRecord*> queryFound;
    // Overlap queries leave every pair to Bullet's narrow phase (their own shape tests are
    // checked against it).
    bool narrowPhaseOverlaps = false;

    uint32_t rowOf(uint32_t layerBits) const;

    // Registration (physics_world.cpp).
    void place(detail::ColliderRecord& record, detail::BodyRecord* body);
    void unplace(detail::ColliderRecord& record);
    void makeStandalone(detail::ColliderRecord& record, detail::BodyRecord* ridden);
    void rebuildBody(detail::BodyRecord& body);
    void rebuildLater(detail::BodyRecord& body);
    void rebuildPendingBodies();
    // Moves every simulated collider at or under `top` into the body it belongs to now.
    void rehomeColliders(GameObject& top);
    void addObject(detail::ObjectRecord& record, btCollisionObject& object);
    void removeObject(detail::ObjectRecord& record, btCollisionObject& object);
    void readdAll();
    detail::BodyRecord* bodyFor(const Collider& collider) const;
    bool buildShape(detail::ColliderRecord& record);

    // Fixed step (physics_world_step.cpp).
    static bool unchangedSince(const detail::BodyRecord& body, uint64_t stamp);
    void syncBody(detail::BodyRecord& body);
    void syncStandalone(detail::ColliderRecord& record);
    void prepareBodies(float deltaTime);
    void writeBack();

    // Reports (physics_world_reports.cpp).
    void collectSolidContacts();
    void collectTriggerPair(btBroadphasePair& pair);
    void findTriggerContacts();
    void buildReports();
    void deliverReports();
};

}  // namespace engine
