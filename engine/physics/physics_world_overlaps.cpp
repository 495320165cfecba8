// PhysicsWorld: the colliders a sphere or a box overlaps.
//
// The broadphase finds what the volume's bounding box reaches, as Bullet's contact test does; each
// of those is then decided by an exact test of the two shapes as Bullet measures them (ConvexCore),
// which is much cheaper than the narrow phase's contact points and depths. Meshes, and the rare
// pairs too close to call that way, still go to Bullet's narrow phase.
#include <algorithm>

#include "engine/physics/detail/bullet_world.h"
#include "engine/physics/detail/convex_core.h"
#include "engine/physics/detail/overlap_reference.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::colliderMatches;
using detail::ConvexCore;
using detail::Overlap;

namespace {

// What Bullet's narrow phase finds overlapping the probe.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    // The probe and the list are kept by reference, so both must outlive the collector. The
    // probe's address is also how results tell the two sides of a pair apart.
    OverlapCollector(const btCollisionObject& probe, uint32_t mask, bool hitTriggers,
                     std::vector<ColliderRecord*>& found)
        : probe_(probe), mask_(mask), hitTriggers_(hitTriggers), found_(found) {}

    // A coarse test by layer, before Bullet computes contacts. The single collider is tested again
    // when its contact arrives, now with its trigger flag.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return detail::proxyMatches(proxy, mask_); }

    // Runs once per contact point, so a collider met at four points is pushed four times. The sort
    // and unique in overlap() reduce that to one entry.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        if (point.getDistance() >= 0) return 0;  // touching is not overlapping
        // Bullet may hand over the pair in either order, so the probe's side is found by comparing
        // objects.
        const bool probeFirst = wrapper0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
        int child = probeFirst ? index1 : index0;
        // With a negative index for the contact itself, the wrapper's own index is used to name
        // the compound child.
        if (child < 0) child = other->m_index;
        ColliderRecord* record = detail::colliderOf(other->getCollisionObject(), child);
        if (record && colliderMatches(*record, mask_, hitTriggers_)) found_.push_back(record);
        return 0;
    }

private:
    const btCollisionObject& probe_;
    uint32_t mask_;
    bool hitTriggers_;
    std::vector<ColliderRecord*>& found_;
};

// Everything the broadphase finds in the probe's bounding box, decided one collider at a time.
class OverlapQuery final : public btDbvt::ICollide {
public:
    // Holds references only, for the length of one query. The collector shares the same list, so
    // exact answers and those of the narrow phase end up together.
    OverlapQuery(PhysicsWorld::Impl& w, btCollisionObject& probe, const ConvexCore& core, uint32_t mask,
                 bool hitTriggers, std::vector<ColliderRecord*>& found)
        : w_(w), probe_(probe), core_(core), mask_(mask), hitTriggers_(hitTriggers), found_(found),
          collector_(probe, mask, hitTriggers, found) {}

    void run() {
        btVector3 lo;
        btVector3 hi;
        probe_.getCollisionShape()->getAabb(probe_.getWorldTransform(), lo, hi);
        const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
        // Both trees of the broadphase, as its own box query walks them.
        for (const btDbvt& tree : w_.broadphase->m_sets) tree.collideTV(tree.m_root, volume, *this);
    }

    using btDbvt::ICollide::Process;
    // Walking the tree directly bypasses needsCollision, hence the mask test here. An object
    // without a record can't be matched to a shape by the exact test and goes to Bullet; otherwise
    // isBody decides which record type the cast may assume.
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        if (!detail::proxyMatches(proxy, mask_)) return;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        detail::ObjectRecord* record = detail::recordOf(object);
        if (!record) {
            narrowPhase(*object);
        } else if (record->isBody) {
            visitBody(static_cast<BodyRecord&>(*record), *object);
        } else {
            visitLone(static_cast<ColliderRecord&>(*record), *object);
        }
    }

private:
    // The parts of one body the probe's box reaches in the body's tree of parts.
    class Parts final : public btDbvt::ICollide {
    public:
        Parts(OverlapQuery& query, const BodyRecord& body, const btCollisionObject& object)
            : query_(query), body_(body), object_(object), compound_(*body.compound) {}

        using btDbvt::ICollide::Process;
        // A compound's tree stores the child index in its leaves, not a pointer.
        void Process(const btDbvtNode* leaf) override { visit(leaf->dataAsInt); }

        // The index must mean the same part in body.children and in the compound. Once one part is
        // undecided the rest are skipped, because visitBody then asks Bullet about the whole body.
        void visit(int index) {
            if (unsure) return;
            const auto at = static_cast<size_t>(index);
            ColliderRecord* record = at < body_.children.size() ? body_.children[at] : nullptr;
            if (!record) {
                unsure = true;
                return;
            }
            // Filtering comes before the shape is looked at, so a part the caller doesn't want
            // can't force the slow path.
            if (!colliderMatches(*record, query_.mask_, query_.hitTriggers_)) return;
            ConvexCore part;
            // The child's transform is relative to the body; multiplied by the body's placement it
            // puts the part in world space, where the probe's core already is.
            if (!detail::coreOf(*compound_.getChildShape(index),
                                object_.getWorldTransform() * compound_.getChildTransform(index), part)) {
                unsure = true;
                return;
            }
            // Bullet tests a body's parts with its contact algorithms, where two boxes meet sharp.
            const bool boxes = query_.core_.kind == ConvexCore::Kind::Box && part.kind == ConvexCore::Kind::Box;
            // Only box against box takes the sharp test. A sphere probe, or a part of another
            // kind, is measured with rounding, as visitLone does for all its pairs.
            const Overlap overlap =
                boxes ? detail::sharpBoxOverlap(query_.core_, part) : detail::roundedOverlap(query_.core_, part);
            if (overlap == Overlap::Yes) query_.found_.push_back(record);
            if (overlap == Overlap::Unsure) unsure = true;
        }

        // Read by visitBody after the walk: true means the parts pushed so far are not the final
        // answer.
        bool unsure = false;

    private:
        OverlapQuery& query_;
        const BodyRecord& body_;
        const btCollisionObject& object_;
        const btCompoundShape& compound_;
    };

    void visitLone(ColliderRecord& record, btCollisionObject& object) {
        if (!colliderMatches(record, mask_, hitTriggers_)) return;
        ConvexCore core;
        // A shape that can't be expressed as a core leaves no exact test to run, so Bullet decides
        // this object alone.
        if (!detail::coreOf(*object.getCollisionShape(), object.getWorldTransform(), core)) {
            narrowPhase(object);
            return;
        }
        switch (detail::roundedOverlap(core_, core)) {
            case Overlap::Yes:
                found_.push_back(&record);
                break;
            case Overlap::No:
                break;
            case Overlap::Unsure:
                narrowPhase(object);
                break;
        }
    }

    void visitBody(const BodyRecord& body, btCollisionObject& object) {
        // Marks where this body's results start. If found holds 3 entries, two parts raise it to 5
        // and a third is unsure, the list is cut back to 3 and Bullet answers for the whole body,
        // so the two methods are never mixed within one body.
        const size_t before = found_.size();
        Parts parts(*this, body, object);
        const btCompoundShape& compound = *body.compound;
        // A compound may have been built without a tree; then each child is tried in turn.
        if (const btDbvt* tree = compound.getDynamicAabbTree()) {
            btVector3 lo;
            btVector3 hi;
            // The parts' tree is in body space, so the probe is brought there first. With an
            // unrotated body at x = 10 and the probe at x = 12, the box is taken around x = 2.
            const btTransform local = object.getWorldTransform().inverseTimes(probe_.getWorldTransform());
            probe_.getCollisionShape()->getAabb(local, lo, hi);
            tree->collideTV(tree->m_root, btDbvtVolume::FromMM(lo, hi), parts);
        } else {
            for (int i = 0; i < compound.getNumChildShapes(); ++i) parts.visit(i);
        }
        if (parts.unsure) {
            found_.resize(before);
            narrowPhase(object);
        }
    }

    void narrowPhase(btCollisionObject& object) { w_.world->contactPairTest(&probe_, &object, collector_); }

    PhysicsWorld::Impl& w_;
    btCollisionObject& probe_;
    const ConvexCore& core_;
    uint32_t mask_;
    bool hitTriggers_;
    std::vector<ColliderRecord*>& found_;
    OverlapCollector collector_;
};

// Colliders overlapping a shape at a placement: the first out.size() in creation order, and how
// many there are in all.
size_t overlap(PhysicsWorld::Impl& w, btConvexShape& shape, const btTransform& placement, uint32_t layerMask,
               bool hitTriggers, std::span<Collider*> out) {
    // Must come before the search, so that it runs on rebuilt bodies and not on ones still waiting
    // for it.
    w.rebuildPendingBodies();
    // The probe is never added to the world; it only carries the shape and placement for this
    // call.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(placement);
    // One buffer shared by the world's overlap queries to save allocations. Its contents last only
    // until the next query, so results are copied to out before returning.
    std::vector<ColliderRecord*>& found = w.queryFound;
    found.clear();
    ConvexCore core;
    // The exact path needs a core for the probe itself. Without one, or when the switch is set,
    // Bullet's contact test does the whole search.
    if (!w.narrowPhaseOverlaps && detail::coreOf(shape, placement, core)) {
        OverlapQuery(w, probe, core, layerMask, hitTriggers, found).run();
    } else {
        OverlapCollector collector(probe, layerMask, hitTriggers, found);
        w.world->contactTest(&probe, collector);
    }
    // Sorting by serial gives a stable order to the caller and also puts repeats of one collider
    // side by side, which std::unique needs.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    const size_t written = std::min(found.size(), out.size());
    for (size_t i = 0; i < written; ++i) out[i] = found[i]->collider;
    // The full count, not the number written: 5 found with room for 3 writes 3 and returns 5. The
    // public methods clamp it.
    return found.size();
}

}  // namespace

namespace detail {

// Affects later overlap queries of this world only; passing false brings the exact tests back.
void setNarrowPhaseOverlaps(PhysicsWorld& world, bool narrowPhaseOnly) {
    world.impl_->narrowPhaseOverlaps = narrowPhaseOnly;
}

}  // namespace detail

size_t PhysicsWorld::overlapSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers,
                                   std::span<Collider*> out) {
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0.0f) || !center.isFinite()) return 0;
    btSphereShape sphere(radius);
    const size_t total =
        overlap(*impl_, sphere, detail::toBullet(center, Quaternion::identity()), layerMask, hitTriggers, out);
    // The caller gets the number of valid entries in out, so a full span may mean there were more.
    return std::min(total, out.size());
}

size_t PhysicsWorld::overlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                uint32_t layerMask, bool hitTriggers, std::span<Collider*> out) {
    // One flat or NaN extent is enough to refuse the box.
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f) || !center.isFinite()) return 0;
    btBoxShape box(detail::toBullet(halfExtents));
    const size_t total =
        overlap(*impl_, box, detail::toBullet(center, rotation.normalized()), layerMask, hitTriggers, out);
    return std::min(total, out.size());
}

bool PhysicsWorld::checkSphere(const Vector3& center, float radius, uint32_t layerMask, bool hitTriggers) {
    if (!(radius > 0.0f) || !center.isFinite()) return false;
    btSphereShape sphere(radius);
    // An empty span has room for nothing, so overlap() writes no collider and only its total is
    // used.
    return overlap(*impl_, sphere, detail::toBullet(center, Quaternion::identity()), layerMask, hitTriggers, {}) > 0;
}

}  // namespace engine
