// PhysicsWorld: the fixed step. Placements in, one Bullet step, placements out, then what touches.
#include "engine/core/game_object.h"
#include "engine/physics/detail/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Pose;
using detail::worldPose;
using detail::fromBullet;
using detail::toBullet;

namespace {


// Placement of a compound child relative to its body.
Pose localPose(const ColliderRecord& child, const BodyRecord& body, const Vector3& bodyPosition,
               const Quaternion& bodyRotation) {
    const Collider& collider = *child.collider;
    if (&collider.gameObject() == body.object) {
        const Vector3 scale = collider.transform().lossyScale();
        return {Vector3::scale(child.shapeInfo.center, scale), Quaternion::identity(), scale};
    }
    const Pose world = worldPose(collider, child.shapeInfo.center);
    const Quaternion inverse = bodyRotation.inverse();
    return {inverse * (world.position - bodyPosition), inverse * world.rotation, world.scale};
}

// A collider on a child object is placed relative to its body through world placements, which
// pick up rounding whenever the body moves: ignore changes that small.
bool nearlySame(const Pose& a, const Pose& b) {
    constexpr float kTolerance = 1e-6f;
    const Vector3 d = a.position - b.position;
    return std::abs(d.x) <= kTolerance && std::abs(d.y) <= kTolerance && std::abs(d.z) <= kTolerance &&
           std::abs(Quaternion::dot(a.rotation, b.rotation)) >= 1.0f - kTolerance;
}

Vector3 shrink(const Vector3& v, float drag, float deltaTime) {
    return drag > 0.0f ? v * std::max(0.0f, 1.0f - drag * deltaTime) : v;
}

}  // namespace

void PhysicsWorld::fixedStep(float deltaTime) {
    Impl& w = *impl_;
    syncTransforms();                                  // 1. placements game code changed
    w.prepareBodies(deltaTime);                        //    drag, gravity, forces
    w.world->stepSimulation(deltaTime, 0, deltaTime);  // 2. exactly one step
    w.current.clear();
    w.contacts.clear();
    w.collectSolidContacts();                          //    the contacts the solver used in this step
    w.writeBack();                                     // 3. bodies' placements to their Transforms
    w.findTriggerContacts();                           // 4. what overlaps the triggers now
    w.buildReports();                                  //    enter, stay, exit against the last step
}

void PhysicsWorld::afterFixedStep() { impl_->deliverReports(); }

void PhysicsWorld::syncTransforms() {
    Impl& w = *impl_;
    w.rebuildPendingBodies();
    if (w.matrixChanged) {
        w.matrixChanged = false;
        w.readdAll();  // pairs Bullet already has must be filtered again
    }
    for (size_t i = 0; i < w.bodies.size(); ++i) w.syncBody(*w.bodies[i]);
    for (size_t i = 0; i < w.colliders.size(); ++i) {
        if (w.standaloneAt[i]) w.syncStandalone(*w.colliders[i]);
    }
}

// Whether nothing a resting body's sync reads has changed since `stamp`: neither its placement
// (nor any above it), nor the placements and layers of its parts, which are at or below it.
bool PhysicsWorld::Impl::unchangedSince(const BodyRecord& body, uint64_t stamp) {
    const Transform& t = body.rigidbody->transform();
    if (t.subtreeChangeStamp() > stamp) return false;
    const Transform* parent = t.parent();
    return !parent || !parent->changedSince(stamp);
}

void PhysicsWorld::Impl::syncBody(BodyRecord& body) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody& rigid = *body.body;
    const Transform& t = rb.transform();

    // A resting body that stayed where it was: its parts' places in it change only when their
    // local placements or its scale do.
    const bool told = rb.pendingPosition_ || rb.pendingRotation_;
    const bool resting = body.dynamic && rb.constraints_ == Rigidbody::kFreezeAll && !told;
    if (resting && body.restingScale && body.syncedAt != 0 && unchangedSince(body, body.syncedAt)) {
        body.syncedAt = Transform::latestChange();
        return;
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (!position.isFinite() || !rotation.isFinite()) return;  // bad input stays out of Bullet
    const bool stayed = resting && position == body.pose.position && rotation == body.pose.rotation;
    std::optional<Vector3> restingScale;
    if (stayed) restingScale = t.lossyScale();
    const bool sameScale = restingScale && restingScale == body.restingScale;
    body.restingScale = restingScale;

    // Its colliders: layer, scale, placement relative to the body.
    bool rebuild = false;
    bool rescaled = false;
    bool childMoved = false;
    for (size_t i = 0; i < body.children.size(); ++i) {
        ColliderRecord& child = *body.children[i];
        const int layer = child.object->layer();
        if (layer != child.layer) {
            child.layer = layer;
            rebuild = true;
        }
        const Transform& part = child.collider->transform();
        const bool own = child.object == body.object;
        if (sameScale && (own || (part.parent() == &t && part.localPosition() == child.placedLocalPosition &&
                                  part.localRotation() == child.placedLocalRotation &&
                                  part.localScale() == child.placedLocalScale && child.placedParent == &t)))
            continue;
        child.placedParent = part.parent();
        child.placedLocalPosition = part.localPosition();
        child.placedLocalRotation = part.localRotation();
        child.placedLocalScale = part.localScale();
        const Pose local = localPose(child, body, position, rotation);
        if (local.scale != child.pose.scale) {
            rescaled = true;
        } else if (!nearlySame(local, child.pose)) {
            child.pose = local;
            body.compound->updateChildTransform(static_cast<int>(i), toBullet(local.position, local.rotation), false);
            childMoved = true;
        }
    }
    if (rescaled) {
        // Rare: new shapes for all; the old ones stay alive until the compound lets go of them.
        std::vector<detail::ShapeHolder> old;
        for (ColliderRecord* child : body.children) {
            child->pose = localPose(*child, body, position, rotation);
            old.push_back(std::move(child->shape));
            buildShape(*child);
        }
        rebuildBody(body);
    } else if (rebuild) {
        rebuildBody(body);
    } else if (childMoved) {
        body.compound->recalculateLocalAabb();
    }

    // The body itself: moved by game code since the last step, or told where to go.
    const bool teleported = position != body.pose.position || rotation != body.pose.rotation;
    if (teleported || told) {
        const btTransform target =
            toBullet(rb.pendingPosition_.value_or(position), rb.pendingRotation_.value_or(rotation).normalized());
        rigid.setWorldTransform(target);
        // A teleport has no speed. A kinematic body told where to go keeps its last placement
        // here, and Bullet works out the velocity that takes it to the target in one step.
        if (body.dynamic || !told) rigid.setInterpolationWorldTransform(target);
        body.pose = {position, rotation, Vector3::one()};
        body.moved = true;
        if (body.inWorld) world->updateSingleAabb(&rigid);
    } else if (childMoved && body.inWorld) {
        world->updateSingleAabb(&rigid);  // Bullet refreshes only the boxes of bodies awake
    }
    body.syncedAt = Transform::latestChange();
}

void PhysicsWorld::Impl::syncStandalone(ColliderRecord& record) {
    if (!record.standalone) return;  // nothing to collide with (a mesh without triangles)
    // Static level geometry mostly: nothing to take while neither it nor anything above it
    // changed (its layer included).
    if (record.syncedAt != 0 && !record.collider->transform().changedSince(record.syncedAt)) {
        record.syncedAt = Transform::latestChange();
        return;
    }
    btCollisionObject& object = *record.standalone;
    bool readd = false;
    const int layer = record.collider->layer();
    if (layer != record.layer) {
        record.layer = layer;
        record.layerBits = Layers::bit(layer);
        readd = true;
    }
    const Pose pose = worldPose(*record.collider, record.shapeInfo.center);
    if (!pose.position.isFinite() || !pose.rotation.isFinite() || !pose.scale.isFinite()) return;
    if (pose.scale != record.pose.scale) {
        record.pose = pose;
        removeObject(record, object);  // before its shape goes
        buildShape(record);
        object.setCollisionShape(record.shape.shape.get());
        object.setWorldTransform(toBullet(pose.position, pose.rotation));
        readd = true;
    } else if (!(pose == record.pose)) {
        record.pose = pose;
        object.setWorldTransform(toBullet(pose.position, pose.rotation));
        if (record.isStatic) {
            record.isStatic = false;  // kinematic from now on: it meets static colliders too
            record.collider->moved_ = true;
            readd = true;
        } else if (record.inWorld && !readd) {
            world->updateSingleAabb(&object);
        }
    }
    if (readd) {
        removeObject(record, object);
        addObject(record, object);
    }
    record.syncedAt = Transform::latestChange();
}

void PhysicsWorld::Impl::prepareBodies(float deltaTime) {
    for (auto& record : bodies) {
        Rigidbody& rb = *record->rigidbody;
        btRigidBody& rigid = *record->body;
        // A dynamic body frozen on every axis can't be moved by the step: it rests (see
        // Rigidbody), awake only in a step after game code placed it, or while something awake
        // touches it.
        const bool resting = record->dynamic && rb.constraints_ == Rigidbody::kFreezeAll;
        const int state = !resting ? DISABLE_DEACTIVATION : record->moved ? ACTIVE_TAG : ISLAND_SLEEPING;
        if (rigid.getActivationState() != state) rigid.forceActivationState(state);
        record->moved = false;
        if (resting) {
            rb.force_ = rb.torque_ = rb.angularAcceleration_ = Vector3::zero();
            record->velocityBeforeStep = Vector3::zero();
            continue;
        }
        if (record->dynamic) {
            Vector3 velocity = shrink(fromBullet(rigid.getLinearVelocity()), rb.drag_, deltaTime);
            Vector3 spin = shrink(fromBullet(rigid.getAngularVelocity()), rb.angularDrag_, deltaTime);
            spin += Vector3::scale(rb.angularAcceleration_ * deltaTime, rb.angularFactor());
            rigid.setLinearVelocity(toBullet(velocity));
            rigid.setAngularVelocity(toBullet(spin));
            rigid.setGravity(toBullet(rb.useGravity_ ? owner.gravity_ : Vector3::zero()));
            if (rb.force_ != Vector3::zero()) rigid.applyCentralForce(toBullet(rb.force_));
            if (rb.torque_ != Vector3::zero()) rigid.applyTorque(toBullet(rb.torque_));
        }
        rb.force_ = rb.torque_ = rb.angularAcceleration_ = Vector3::zero();
        record->velocityBeforeStep = fromBullet(rigid.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& record : bodies) {
        Rigidbody& rb = *record->rigidbody;
        const bool told = rb.pendingPosition_ || rb.pendingRotation_;
        rb.pendingPosition_.reset();
        rb.pendingRotation_.reset();
        if (!record->dynamic && !told) continue;  // a kinematic body is where its Transform says
        if (!told && !record->body->isActive()) continue;  // a resting body didn't move
        const btTransform& placement = record->body->getWorldTransform();
        Transform& t = rb.transform();
        t.setPosition(fromBullet(placement.getOrigin()));
        t.setRotation(fromBullet(placement.getRotation()));
        // What the Transform reads back, so the next step doesn't take rounding for a teleport.
        record->pose = {t.position(), t.rotation(), Vector3::one()};
    }
}

}  // namespace engine
