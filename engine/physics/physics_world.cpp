/*
 * Keeps a Bullet world matched to the engine's colliders and rigidbodies. Each component gets a
 * record, and place decides whether a collider becomes a child of a body's compound shape or a
 * collision object of its own. Changes to a compound are queued and applied together by
 * rebuildPendingBodies, while standalone objects enter the world at once. Layer rules act twice:
 * as group and mask bits on whole objects, then child by child inside compounds. Records,
 * components and Bullet objects point at each other, so removal has to clear every side before a
 * record is freed.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/detail/bullet_world.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ObjectRecord;
using detail::Pose;
using detail::worldPose;

namespace {

std::vector<PhysicsWorld*>& liveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Colliders in one body's compound are filtered against the other side one by one (the pair
// filter only sees whole bodies). Bullet offers a single process-wide hook for this.
bool childShapesMeet(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    // The world is reached through the record, because the hook is shared by all worlds and each
    // has its own matrix. A shape without a record is let through.
    const auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
    const auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
    if (!a || !b) return true;
    return (a->world->matrix[static_cast<size_t>(a->layer)] & Layers::bit(b->layer)) != 0;
}


// Mirrored objects have negative scale, but Bullet's box, sphere and capsule need positive sizes.
Vector3 absolute(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

}  // namespace

namespace detail {

// Turns a Bullet object and child index into a collider record. A standalone collider ignores the
// index. For a body, an index outside the children (such as -1) still has an answer when there is
// exactly one child. The result can be null, also for a slot that unplace has emptied and
// rebuildBody has not yet closed up.
ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) {
    ObjectRecord* record = object ? recordOf(object) : nullptr;
    if (!record) return nullptr;
    if (!record->isBody) return static_cast<ColliderRecord*>(record);
    auto* body = static_cast<BodyRecord*>(record);
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size())
        return body->children[static_cast<size_t>(childIndex)];
    return body->children.size() == 1 ? body->children.front() : nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both sides must accept each other. A body's bits combine the layers of all its children, so
    // passing here means only that some pair of children may meet; childShapesMeet settles each
    // pair.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const ObjectRecord* a = recordOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const ObjectRecord* b = recordOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    // The owner is the body an object belongs to or follows, and a body owns itself. Colliders
    // without a body have a null owner, so the null check stops them from all counting as one
    // body.
    if (!a || !b) return true;
    if (a->owner && a->owner == b->owner) return false;  // parts of one body never meet
    if (a->object == b->object) return false;
    // Triggers need no solver, so a kinematic object is enough to set one off; only two static
    // objects are ruled out.
    if (a->trigger || b->trigger) return !(a->isStatic && b->isStatic);
    return a->dynamic || b->dynamic;  // solid contacts need something the solver can push
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Inactive bodies are passed over, so they are neither damped nor given a new predicted
        // transform.
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

Dispatcher::Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& owner)
    : btCollisionDispatcher(configuration), world(owner) {
    // Bullet's near callback is a plain function that receives the dispatcher, which is why the
    // dispatcher carries a reference to its world.
    setNearCallback(&Dispatcher::nearCallback);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// The world.

PhysicsWorld::Impl::Impl(PhysicsWorld& owningWorld) : owner(owningWorld) {
    // Bullet keeps raw pointers to the parts it is given and owns none of them, so they are built
    // in order of use and must outlive the world made from them.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<detail::Dispatcher>(configuration.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<detail::DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(btVector3(0, 0, 0));  // each body gets its own (useGravity)
    world->setForceUpdateAllAabbs(false);   // static colliders' boxes change only when we move them
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Every layer meets every other at first. Starting with all bits set also makes the matrix
    // symmetric, which setLayerCollision relies on.
    matrix.fill(Layers::kAll);
    gCompoundChildShapePairCallback = &childShapesMeet;
    gCompoundCompoundChildShapePairCallback = &childShapesMeet;
}

PhysicsWorld::Impl::~Impl() = default;

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>(*this)) {
    liveWorlds().push_back(this);
    engine.addSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    engine_->removeSystem(this);
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // Components outlive the world here (the scene goes later): cut them loose.
    Impl& w = *impl_;
    for (auto& body : w.bodies) {
        Rigidbody& rb = *body->rigidbody;
        // The velocities go back to the component, where addBody reads them if the body later
        // joins another world.
        rb.velocity_ = detail::fromBullet(body->body->getLinearVelocity());
        rb.angularVelocity_ = detail::fromBullet(body->body->getAngularVelocity());
        if (body->inWorld) w.removeObject(*body, *body->body);
        rb.record_ = nullptr;
        rb.world_ = nullptr;
    }
    for (auto& collider : w.colliders) {
        // Colliders inside a compound have no Bullet object of their own; they left the world with
        // their body above.
        if (collider->standalone && collider->inWorld) w.removeObject(*collider, *collider->standalone);
        collider->collider->record_ = nullptr;
        collider->collider->world_ = nullptr;
    }
    // Compounds hold raw pointers to shapes owned by the collider records, so the bodies are freed
    // first.
    w.bodies.clear();
    w.colliders.clear();
    w.standaloneAt.clear();
}

PhysicsWorld* PhysicsWorld::current() {
    auto& worlds = liveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = impl_->matrix;
    const size_t ia = static_cast<size_t>(a);
    const size_t ib = static_cast<size_t>(b);
    // Both rows are always written together, so comparing one row is enough to notice a change.
    // For layers 2 and 5, row 2 changes bit 5 and row 5 changes bit 2. Objects already in the
    // world keep the mask addObject gave them until they are added again, hence the flag.
    const uint32_t before = m[ia];
    if (collide) {
        m[ia] |= Layers::bit(b);
        m[ib] |= Layers::bit(a);
    } else {
        m[ia] &= ~Layers::bit(b);
        m[ib] &= ~Layers::bit(a);
    }
    if (m[ia] != before) impl_->matrixChanged = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->matrix[static_cast<size_t>(a)] & Layers::bit(b)) != 0;
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

uint32_t PhysicsWorld::Impl::rowOf(uint32_t layerBits) const {
    // Joins the matrix rows of all the given layers: bits for 2 and 5 give matrix[2] | matrix[5].
    // No bits give 0, so a body without colliders meets nothing.
    uint32_t row = 0;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (layerBits & Layers::bit(layer)) row |= matrix[static_cast<size_t>(layer)];
    }
    return row;
}

// ---------------------------------------------------------------------------------------------
// Bullet objects in and out of the world.

void PhysicsWorld::Impl::addObject(ObjectRecord& record, btCollisionObject& object) {
    // The three flags are cleared first because a record may change role between two additions.
    // They must be right before the object is added: Bullet reads them to decide whether a rigid
    // body goes on its list of non-static bodies.
    int flags = object.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!record.dynamic) flags |= record.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    record.collidesWith = rowOf(record.layerBits);
    // Bullet keeps the group and mask as int; the bits are the same.
    const int group = static_cast<int>(record.layerBits);
    const int mask = static_cast<int>(record.collidesWith);
    if (record.isBody) {
        world->addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
    } else {
        world->addCollisionObject(&object, group, mask);
    }
    // Static colliders "sleep", so Bullet neither refreshes their boxes nor pairs two of them.
    object.forceActivationState(record.isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    record.inWorld = true;
}

void PhysicsWorld::Impl::removeObject(ObjectRecord& record, btCollisionObject& object) {
    // Makes a repeated call harmless, so callers need not know whether the object was ever added.
    if (!record.inWorld) return;
    if (record.isBody) {
        world->removeRigidBody(static_cast<btRigidBody*>(&object));
    } else {
        world->removeCollisionObject(&object);
    }
    record.inWorld = false;
}

void PhysicsWorld::Impl::readdAll() {
    // Group and mask are fixed when an object is added, so a changed matrix takes effect only by
    // taking everything out and adding it again. Colliders in compounds are covered by their body.
    for (auto& body : bodies) {
        removeObject(*body, *body->body);
        addObject(*body, *body->body);
    }
    for (auto& collider : colliders) {
        if (!collider->standalone) continue;
        removeObject(*collider, *collider->standalone);
        addObject(*collider, *collider->standalone);
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes.

bool PhysicsWorld::Impl::buildShape(ColliderRecord& record) {
    detail::ShapeHolder& holder = record.shape;
    // Users before what they use.
    holder.shape.reset();
    holder.meshShape.reset();
    holder.meshArrays.reset();
    holder.meshData.reset();
    const Collider::Shape& shapeInfo = record.shapeInfo;
    // The pose must be set before this runs, since its scale is built into the shape.
    const Vector3 scale = absolute(record.pose.scale);
    switch (shapeInfo.kind) {
        case Collider::Shape::Kind::Box:
            // Bullet wants half extents. Size (2, 1, 4) with scale (1, 3, -0.5) gives (2, 3, 2),
            // halved to (1, 1.5, 1).
            holder.shape = std::make_unique<btBoxShape>(detail::toBullet(absolute(Vector3::scale(shapeInfo.size, scale)) * 0.5f));
            break;
        case Collider::Shape::Kind::Sphere: {
            // A sphere can't be stretched, so the largest axis counts: radius 0.5 with scale (1,
            // 2, 3) becomes 1.5.
            const float largest = std::max({scale.x, scale.y, scale.z});
            holder.shape = std::make_unique<btSphereShape>(std::abs(shapeInfo.radius) * largest);
            break;
        }
        case Collider::Shape::Kind::Capsule: {
            const int axis = std::clamp(shapeInfo.direction, 0, 2);
            // The radius follows the larger of the two axes across the capsule; for direction 1
            // (y) these are z and x.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::abs(shapeInfo.radius) * across;
            const float height = std::abs(shapeInfo.height) * scale[axis];
            // The collider's height includes both caps, while Bullet's is only the part between
            // them. Height 2 and radius 0.5 leave 1; height 0.8 and radius 0.5 would leave -0.2,
            // so it becomes 0 and the capsule is a sphere.
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0) {
                holder.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 1) {
                holder.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            } else {
                holder.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            }
            break;
        }
        case Collider::Shape::Kind::Mesh: {
            // Without triangles there is nothing to build: the holder stays empty, and
            // makeStandalone then creates no collision object.
            if (!shapeInfo.mesh || shapeInfo.mesh->triangleCount() == 0) return false;
            static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertices are handed to Bullet as they are");
            // Sharing ownership keeps the vertex and index arrays alive for as long as Bullet
            // points into them, even if the component is given another mesh.
            holder.meshData = shapeInfo.mesh;
            const TriangleMesh& mesh = *holder.meshData;
            // Bullet reads the arrays in place and never writes them.
            holder.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh.triangleCount()),
                reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.indices.data())), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(mesh.vertices.size()), const_cast<btScalar*>(&mesh.vertices.front().x),
                static_cast<int>(sizeof(Vector3)));
            // The tree is built over the unscaled triangles and the wrapper below applies the
            // scale. Unlike the other shapes it takes the signed scale, so a mirrored mesh stays
            // mirrored.
            holder.meshShape = std::make_unique<btBvhTriangleMeshShape>(holder.meshArrays.get(), true);
            holder.shape = std::make_unique<btScaledBvhTriangleMeshShape>(holder.meshShape.get(),
                                                                           detail::toBullet(record.pose.scale));
            break;
        }
    }
    holder.shape->setUserPointer(&record);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Colliders and bodies.

BodyRecord* PhysicsWorld::Impl::bodyFor(const Collider& collider) const {
    // The nearest live rigidbody at or above the collider, looked up per object: searching the
    // components would make an object with thousands of colliders quadratic to load.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (!object.activeInHierarchy()) continue;
        // The first rigidbody found ends the search even when it is not simulated in this world;
        // the collider then gets no body, rather than one further up.
        if (Rigidbody* rb = Rigidbody::firstOn(object)) return rb->record_ && rb->world_ == &owner ? rb->record_ : nullptr;
    }
    return nullptr;
}

// Puts a collider where its current settings and body call for. Only solid, non-mesh colliders
// join the compound; a trigger must stay apart because the no-contact-response flag applies to a
// whole Bullet object. The record must not be placed already: callers run unplace first.
void PhysicsWorld::Impl::place(ColliderRecord& record, BodyRecord* body) {
    record.layer = record.collider->layer();
    record.layerBits = Layers::bit(record.layer);
    const bool joinsCompound = body && !record.trigger && record.shapeInfo.kind != Collider::Shape::Kind::Mesh;
    if (!joinsCompound) {
        makeStandalone(record, body);
        return;
    }
    record.body = body;
    record.owner = body;
    record.attached = body->rigidbody;
    const Collider& collider = *record.collider;
    if (&collider.gameObject() == body->object) {
        // Same object: the placement relative to the body is exact and never drifts.
        const Vector3 scale = collider.transform().lossyScale();
        // The compound itself is unscaled, so the scale goes into the offset: center (0, 1, 0)
        // with scale (2, 2, 2) sits at (0, 2, 0).
        record.pose = {Vector3::scale(record.shapeInfo.center, scale), Quaternion::identity(), scale};
    } else {
        const Pose placed = worldPose(collider, record.shapeInfo.center);
        const Transform& t = body->rigidbody->transform();
        const Quaternion inverse = t.rotation().inverse();
        // Brings the world placement into the body's space. With an unrotated body at (10, 0, 0),
        // a collider at (12, 1, 0) gets the offset (2, 1, 0).
        record.pose = {inverse * (placed.position - t.position()), inverse * placed.rotation, placed.scale};
    }
    buildShape(record);
    // The index is the slot unplace empties later. Bullet sees the new child only after the queued
    // rebuild.
    record.childIndex = body->children.size();
    body->children.push_back(&record);
    rebuildLater(*body);
}

// Gives the collider its own collision object, placed in world space. With a ridden body it also
// joins that body's followers, so unplace and removeBody can find the link again.
void PhysicsWorld::Impl::makeStandalone(ColliderRecord& record, BodyRecord* ridden) {
    record.body = nullptr;
    record.owner = ridden;
    record.attached = ridden ? ridden->rigidbody : nullptr;
    if (ridden) {
        record.isStatic = false;  // it moves with the body
        // Kept on the component, so a collider that is removed and added again starts as
        // kinematic, not static.
        record.collider->moved_ = true;
        ridden->followers.push_back(&record);
    }
    record.pose = worldPose(*record.collider, record.shapeInfo.center);
    // A collider without a shape stays registered, and stays a follower if it rides a body, but
    // has no Bullet object.
    if (!buildShape(record)) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.shape.get());
    // The user pointer is untyped, so it is stored as the base type that bodies and colliders
    // share, the type it is read back as.
    object->setUserPointer(static_cast<ObjectRecord*>(&record));
    object->setWorldTransform(detail::toBullet(record.pose.position, record.pose.rotation));
    object->setFriction(record.collider->friction());
    object->setRestitution(record.collider->bounciness());
    record.standalone = std::move(object);
    record.syncedAt = 0;
    standaloneAt[record.index] = 1;
    addObject(record, *record.standalone);
}

void PhysicsWorld::Impl::unplace(ColliderRecord& record) {
    if (BodyRecord* body = record.body) {
        // The slot is emptied, not erased, so the other children's indices still match the
        // compound Bullet is using.
        body->children[record.childIndex] = nullptr;
        // That compound still points at this shape, so the body keeps it until rebuildBody has
        // replaced the compound.
        body->retired.push_back(std::move(record.shape));
        record.body = nullptr;
        rebuildLater(*body);
    } else {
        if (record.standalone) {
            removeObject(record, *record.standalone);
            record.standalone.reset();
            standaloneAt[record.index] = 0;
        }
        if (record.owner) {
            auto& followers = record.owner->followers;
            followers.erase(std::find(followers.begin(), followers.end(), &record));
        }
    }
    record.owner = nullptr;
    record.attached = nullptr;
}

void PhysicsWorld::Impl::rebuildLater(BodyRecord& body) {
    // The flag keeps a body in the queue once: ten colliders joining it cost one rebuild, not ten.
    if (body.needsRebuild) return;
    body.needsRebuild = true;
    bodiesToRebuild.push_back(&body);
}

void PhysicsWorld::Impl::rebuildPendingBodies() {
    for (BodyRecord* body : bodiesToRebuild) {
        body->needsRebuild = false;
        rebuildBody(*body);
    }
    bodiesToRebuild.clear();
}

void PhysicsWorld::Impl::rehomeColliders(GameObject& top) {
    for (Collider* collider : top.getComponentsInChildren<Collider>()) {
        ColliderRecord* record = collider->record_;
        if (!record || record->world != this) continue;
        // Looked up for each collider, because a nearer rigidbody below the top object may claim
        // it.
        BodyRecord* body = bodyFor(*collider);
        // The owner is set for compound children and followers alike, so both are left alone when
        // nothing changed.
        if (body == record->owner) continue;
        unplace(*record);
        place(*record, body);
    }
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& body) {
    btRigidBody& rigid = *body.body;
    // The body is out of the world while its shape, mass and layers change, because Bullet takes
    // its bounding box, filter bits and flags into account when it is added.
    removeObject(body, rigid);
    body.syncedAt = 0;  // the next sync looks at all of it again
    const Rigidbody& rb = *body.rigidbody;
    std::erase(body.children, nullptr);
    // Closing the gaps shifts the slots. The compound gets its children in this same order, so
    // Bullet's child index leads straight to the right record in colliderOf.
    for (size_t i = 0; i < body.children.size(); ++i) body.children[i]->childIndex = i;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.children.size()));
    body.layerBits = 0;
    for (ColliderRecord* child : body.children) {
        compound->addChildShape(detail::toBullet(child->pose.position, child->pose.rotation), child->shape.shape.get());
        body.layerBits |= Layers::bit(child->layer);
    }
    // The body switches to the new compound before the next line frees the old one.
    rigid.setCollisionShape(compound.get());
    body.compound = std::move(compound);
    body.retired.clear();  // the old compound, the last user of these shapes, is gone

    body.dynamic = !rb.kinematic_;
    body.isStatic = false;
    // Stays zero for a kinematic body or one without colliders. Bullet treats zero inertia as
    // infinite, so torque doesn't turn such a body.
    btVector3 inertia(0, 0, 0);
    if (body.dynamic && !body.children.empty()) {
        const ColliderRecord& only = *body.children.front();
        // A lone collider sitting exactly at the body's origin can use its own formula; an offset
        // or a second collider needs the compound's.
        if (body.children.size() == 1 && only.pose.position == Vector3::zero() &&
            only.pose.rotation == Quaternion::identity()) {
            only.shape.shape->calculateLocalInertia(rb.mass_, inertia);  // the exact shape
        } else {
            body.compound->calculateLocalInertia(rb.mass_, inertia);  // its bounding box
        }
    }
    // Bullet marks a body with zero mass as static. addObject, at the end, replaces that with the
    // kinematic flag, so it has to come after this.
    rigid.setMassProps(body.dynamic ? rb.mass_ : 0.0f, inertia);
    rigid.updateInertiaTensor();
    rigid.setLinearFactor(detail::toBullet(rb.linearFactor()));
    rigid.setAngularFactor(detail::toBullet(rb.angularFactor()));
    rigid.setDamping(0, 0);  // drag is ours (Bullet's is capped at 1)
    // A body has one friction and one bounciness for all its colliders, taken from the first
    // child.
    const Collider* first = body.children.empty() ? nullptr : body.children.front()->collider;
    rigid.setFriction(first ? first->friction() : 0.6f);
    rigid.setRestitution(first ? first->bounciness() : 0.0f);
    addObject(body, rigid);
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.record_) return;
    Impl& w = *impl_;
    auto record = std::make_unique<ColliderRecord>();
    record->world = &w;
    record->collider = &collider;
    record->object = &collider.gameObject();
    static uint64_t lastSerial = 0;
    // The serial is given once and survives removal, so a collider keeps its place in the order
    // when it comes back. The counter is shared by all worlds, and 0 means none given yet.
    if (collider.serial_ == 0) collider.serial_ = ++lastSerial;
    record->serial = collider.serial_;
    record->isStatic = !collider.moved_;
    record->trigger = collider.isTrigger();
    record->shapeInfo = collider.shape();
    record->index = w.colliders.size();
    ColliderRecord& placed = *record;
    collider.record_ = record.get();
    collider.world_ = this;
    w.colliders.push_back(std::move(record));
    w.standaloneAt.push_back(0);
    // Placing comes last: makeStandalone writes to standaloneAt at the record's index, so both
    // arrays must already have the entry.
    w.place(placed, w.bodyFor(collider));
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    Impl& w = *impl_;
    // Must run while the record is still whole, since it clears the pointers that bodies and
    // Bullet hold to it.
    w.unplace(*record);
    collider.record_ = nullptr;
    collider.world_ = nullptr;
    const size_t index = record->index;
    // The last record fills the gap, so removal doesn't shift the rest. With four colliders,
    // removing index 1 moves index 3 there and corrects its index; standaloneAt follows in step.
    // Overwriting the slot frees the removed record.
    if (index + 1 != w.colliders.size()) {
        w.colliders[index] = std::move(w.colliders.back());
        w.colliders[index]->index = index;
        w.standaloneAt[index] = w.standaloneAt.back();
    }
    w.colliders.pop_back();
    w.standaloneAt.pop_back();
}

void PhysicsWorld::refreshCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    Impl& w = *impl_;
    // A new trigger flag or shape kind can move the collider between compound and standalone, so
    // it is taken out and placed afresh. Its record, index and serial stay the same.
    w.unplace(*record);
    record->trigger = collider.isTrigger();
    record->shapeInfo = collider.shape();
    w.place(*record, w.bodyFor(collider));
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.record_) return;
    Impl& w = *impl_;
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& body = *record;
    body.isBody = true;
    body.rigidbody = &rb;
    body.object = &rb.gameObject();
    body.owner = &body;
    body.index = w.bodies.size();
    const Transform& t = rb.transform();
    body.pose = {t.position(), t.rotation(), Vector3::one()};
    body.compound = std::make_unique<btCompoundShape>();
    // There is no motion state, so Bullet starts the body at the identity transform; the real
    // placement is set below.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, body.compound.get(), btVector3(0, 0, 0));
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *body.body;
    rigid.setUserPointer(static_cast<ObjectRecord*>(&body));
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform placement = detail::toBullet(body.pose.position, body.pose.rotation);
    rigid.setWorldTransform(placement);
    // Prediction in predictUnconstraintMotion starts from the interpolation transform, so it has
    // to match the placement too.
    rigid.setInterpolationWorldTransform(placement);
    // Both links must be set before rehomeColliders runs, because bodyFor accepts a rigidbody only
    // with a record in this world.
    rb.record_ = &body;
    rb.world_ = this;
    w.bodies.push_back(std::move(record));
    w.rebuildBody(body);  // factors first, so the velocities below are filtered by them
    rigid.setLinearVelocity(detail::toBullet(rb.velocity_));
    rigid.setAngularVelocity(detail::toBullet(rb.angularVelocity_));
    // Colliders already simulated that now belong to this body move into it.
    w.rehomeColliders(rb.gameObject());
}

// While this rigidbody has no record, bodyFor finds it and answers null, so colliders under it
// leave a body further up and stand alone.
void PhysicsWorld::rigidbodyWoke(Rigidbody& rb) { impl_->rehomeColliders(rb.gameObject()); }

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    Impl& w = *impl_;
    BodyRecord& body = *record;
    rb.velocity_ = detail::fromBullet(body.body->getLinearVelocity());
    rb.angularVelocity_ = detail::fromBullet(body.body->getAngularVelocity());
    rb.force_ = rb.torque_ = rb.angularAcceleration_ = Vector3::zero();
    w.removeObject(body, *body.body);
    // Its colliders stand alone from now on (no search for another body further up: this may run
    // while the hierarchy is being torn down).
    if (body.needsRebuild) std::erase(w.bodiesToRebuild, &body);
    // A copy, because the lists are cleared before the parts are dealt with. Emptied slots are
    // dropped, and followers are added since they lose their owner too.
    std::vector<ColliderRecord*> parts = body.children;
    std::erase(parts, nullptr);
    parts.insert(parts.end(), body.followers.begin(), body.followers.end());
    body.children.clear();
    body.followers.clear();
    body.compound = std::make_unique<btCompoundShape>();  // lets go of the parts' shapes
    body.body->setCollisionShape(body.compound.get());
    for (ColliderRecord* part : parts) {
        // Only followers have an object here. It is removed before makeStandalone builds a new
        // shape, which would free the one it uses.
        if (part->standalone) {
            w.removeObject(*part, *part->standalone);
            part->standalone.reset();
            w.standaloneAt[part->index] = 0;
        }
        part->body = nullptr;
        part->owner = nullptr;
        part->attached = nullptr;
        // Colliders no longer marked as simulated are only unlinked and get no new object.
        if (part->collider->simulated_) w.makeStandalone(*part, nullptr);
    }
    rb.record_ = nullptr;
    rb.world_ = nullptr;
    const size_t index = body.index;
    // Same swap with the last entry as in removeCollider. The body's record is freed here or by
    // pop_back, so nothing may use it afterwards.
    if (index + 1 != w.bodies.size()) {
        w.bodies[index] = std::move(w.bodies.back());
        w.bodies[index]->index = index;
    }
    w.bodies.pop_back();
}

void PhysicsWorld::refreshBody(Rigidbody& rb) {
    // Rebuilds at once instead of queueing, so new mass, constraints or kinematic state apply
    // right away. A rigidbody without a record is left alone; addBody reads its settings when it
    // joins.
    if (rb.record_) impl_->rebuildBody(*rb.record_);
}

}  // namespace engine
