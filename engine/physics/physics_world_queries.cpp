// PhysicsWorld: rays and sweeps, filtered by the engine's layer masks.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::ColliderRecord;
using detail::colliderMatches;
using detail::fromBullet;
using detail::proxyMatches;
using detail::toBullet;

namespace {

// Rays longer than this are cut at the far side of everything in the world: Bullet's casts lose
// precision over very long rays, and nothing lies beyond that anyway.
constexpr float kLongRay = 10000.0f;

using Hit = detail::QueryHit;

// The serial breaks ties: two hits at fraction 0.25 with serials 3 and 7 always sort 3 first,
// whatever order Bullet found them in. Comparing it only on equal fractions keeps this a strict
// ordering, as std::sort requires.
bool nearerHit(const Hit& x, const Hit& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->serial < y.collider->serial;
}

// Works in two ways. With all set it gathers each accepted hit; otherwise the list holds at most
// one, the best so far, and the ray is shortened to it.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(uint32_t mask, bool hitTriggers, bool all, std::vector<Hit>& hits)
        : mask_(mask), hitTriggers_(hitTriggers), all_(all), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyMatches(proxy, mask_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a body, Bullet names the compound child in the triangle index.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = detail::colliderOf(result.m_collisionObject, child);
        // Returning the current fraction leaves the ray as long as it was, so a filtered collider
        // doesn't hide what stands behind it.
        if (!record || !colliderMatches(*record, mask_, hitTriggers_)) return m_closestHitFraction;
        // A normal given in the object's space needs only the object's rotation, not its position,
        // to become a world direction.
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_collisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        const Hit hit{result.m_hitFraction, record, fromBullet(normal).normalized(), {}};
        if (all_) {
            hits_.push_back(hit);
            return m_closestHitFraction;  // keep looking
        }
        // The same ordering as the sort in raycastAll, so both agree on which of two hits comes
        // first.
        if (!hits_.empty() && !nearerHit(hit, hits_.front())) return m_closestHitFraction;
        hits_.assign(1, hit);
        // Bullet's own hasHit() looks at this member, so it is kept in step with the stored hit.
        m_collisionObject = result.m_collisionObject;
        // Bullet drops what lies beyond this fraction, which saves testing objects farther away
        // than the best hit.
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

private:
    uint32_t mask_;
    bool hitTriggers_;
    bool all_;
    std::vector<Hit>& hits_;
};

// Like the ray collector in its nearest-hit mode, but it also stores the contact point: for a
// swept shape that point is generally not on the line the centre follows.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(uint32_t mask, bool hitTriggers, std::vector<Hit>& hits)
        : mask_(mask), hitTriggers_(hitTriggers), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyMatches(proxy, mask_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = detail::colliderOf(result.m_hitCollisionObject, child);
        // A rejected collider must not shorten the sweep, or it would block the ones behind it.
        if (!record || !colliderMatches(*record, mask_, hitTriggers_)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        // Despite its name, the hit point is in world space.
        const Hit hit{result.m_hitFraction, record, fromBullet(normal).normalized(), fromBullet(result.m_hitPointLocal)};
        if (!hits_.empty() && !nearerHit(hit, hits_.front())) return m_closestHitFraction;
        hits_.assign(1, hit);
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

private:
    uint32_t mask_;
    bool hitTriggers_;
    std::vector<Hit>& hits_;
};

// How far a cast needs to go: maxDistance, or past everything there is when that is very long.
float castLength(const btBroadphaseInterface& broadphase, const Vector3& origin, float maxDistance) {
    if (!(maxDistance > 0.0f)) return 0.0f;  // also NaN
    // Short casts skip the bounds entirely; only longer ones, infinity included, are measured
    // against the world.
    if (maxDistance <= kLongRay) return maxDistance;
    btVector3 lo;
    btVector3 hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks one axis: corner 5 is binary 101, giving hi.x, lo.y, hi.z.
        const Vector3 c{(corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z()};
        // The farthest point of a box from any origin is one of its corners, so the largest of
        // these distances covers the whole world in every direction.
        reach = std::max(reach, Vector3::distance(origin, c));
    }
    // The extra unit keeps the end of the ray beyond the bounds. With the farthest corner at 250,
    // a request for 1000000 becomes 251; the minimum makes sure a cast never exceeds what was
    // asked.
    return std::min(maxDistance, reach + 1.0f);
}

// The length must be the one the cast used and the direction a unit vector, because the fraction
// is relative to that length: 0.25 of 40 is a distance of 10. For a sweep the distance is how far
// the centre travelled, while the point is where the surfaces met.
RaycastHit toHit(const Hit& hit, const Vector3& origin, const Vector3& direction, float length, bool sweep) {
    RaycastHit out;
    out.distance = hit.fraction * length;
    out.point = sweep ? hit.point : origin + direction * out.distance;
    out.normal = hit.normal;
    out.collider = hit.collider->collider;
    return out;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    // Comes before castLength, which reads the bounds of the broadphase.
    impl_->rebuildPendingBodies();
    const Vector3 unit = direction.normalized();
    const float length = castLength(*impl_->broadphase, origin, maxDistance);
    // A direction that normalizes to zero, a length of zero or less (which is also what a NaN
    // distance becomes) and a non-finite origin all end here, before Bullet sees them.
    if (unit == Vector3::zero() || length <= 0.0f || !origin.isFinite()) return std::nullopt;
    // A buffer shared with the other casts of this world, hence the clear before each use.
    std::vector<Hit>& hits = impl_->queryHits;
    hits.clear();
    RayCollector collector(layerMask, hitTriggers, false, hits);
    const Vector3 end = origin + unit * length;
    impl_->world->rayTest(toBullet(origin), toBullet(end), collector);
    if (hits.empty()) return std::nullopt;
    return toHit(hits.front(), origin, unit, length, false);
}

size_t PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                                bool hitTriggers, std::span<RaycastHit> out) {
    impl_->rebuildPendingBodies();
    const Vector3 unit = direction.normalized();
    const float length = castLength(*impl_->broadphase, origin, maxDistance);
    // With no room for results the cast itself is skipped.
    if (unit == Vector3::zero() || length <= 0.0f || !origin.isFinite() || out.empty()) return 0;
    std::vector<Hit>& hits = impl_->queryHits;
    hits.clear();
    RayCollector collector(layerMask, hitTriggers, true, hits);
    impl_->world->rayTest(toBullet(origin), toBullet(origin + unit * length), collector);
    // Nearest first, which makes the first entry met for a collider its nearest one and lets the
    // loop stop as soon as out is full.
    std::sort(hits.begin(), hits.end(), nearerHit);
    size_t written = 0;
    for (const Hit& hit : hits) {
        if (written == out.size()) break;
        // A mesh can be met on several triangles: one hit per collider, the nearest.
        const bool seen = std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written),
                                      [&](const RaycastHit& h) { return h.collider == hit.collider->collider; });
        // Repeats don't use up room. Hits A at 0.2, A at 0.3 and B at 0.5 fill a span of two with
        // A and B.
        if (!seen) out[written++] = toHit(hit, origin, unit, length, false);
    }
    return written;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                   float maxDistance, uint32_t layerMask, bool hitTriggers) {
    impl_->rebuildPendingBodies();
    const Vector3 unit = direction.normalized();
    const float length = castLength(*impl_->broadphase, origin, maxDistance);
    // The radius test is negated so that NaN fails it too.
    if (unit == Vector3::zero() || length <= 0.0f || !(radius > 0.0f) || !origin.isFinite()) return std::nullopt;
    btSphereShape sphere(radius);
    std::vector<Hit>& hits = impl_->queryHits;
    hits.clear();
    SweepCollector collector(layerMask, hitTriggers, hits);
    // Both ends have the same rotation, so the sweep is a pure translation.
    const btTransform from = toBullet(origin, Quaternion::identity());
    const btTransform to = toBullet(origin + unit * length, Quaternion::identity());
    impl_->world->convexSweepTest(&sphere, from, to, collector);
    if (hits.empty()) return std::nullopt;
    // The last argument makes toHit take the contact point Bullet reported instead of a point on
    // the centre's path.
    return toHit(hits.front(), origin, unit, length, true);
}

}  // namespace engine
