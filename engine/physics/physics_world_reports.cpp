// PhysicsWorld: what touches after each step, compared with the step before, and the hooks that
// hear about it.
#include <algorithm>

#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "engine/core/hooks.h"
#include "engine/physics/detail/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ObjectRecord;
using detail::PairState;
using detail::RawContact;
using detail::Report;
using detail::ReportKind;
using detail::fromBullet;

namespace {

// Solid contacts closer than this count as touching. A body resting on another settles at about
// zero separation, and a strict "< 0" would make it flicker between exit and enter.
constexpr float kTouching = 0.001f;

// Looks the object up by id and compares addresses, so a pointer to a destroyed object is never
// followed. Null counts as not alive.
bool alive(const Object* object, ObjectId id) { return object && Object::resolve(id) == object; }

// The speed recorded before the solver ran, so a hook can learn how hard two things met even
// though the step has already stopped them. A collider without a body counts as still.
Vector3 velocityOf(const ColliderRecord& record) {
    return record.owner ? record.owner->velocityBeforeStep : Vector3::zero();
}

// Callers pass the collider with the lower serial as a, so one pair has the same form in each step
// and can be compared with the last. Ids are stored beside the pointers because the pair outlives
// the step, and its objects may not.
PairState makePair(bool trigger, const ColliderRecord& a, const ColliderRecord& b) {
    PairState pair;
    pair.trigger = trigger;
    pair.serialA = a.serial;
    pair.serialB = b.serial;
    pair.a = a.collider;
    pair.b = b.collider;
    pair.idA = a.collider->id();
    pair.idB = b.collider->id();
    pair.bodyA = a.attached;
    pair.bodyB = b.attached;
    if (a.attached) pair.bodyIdA = a.attached->id();
    if (b.attached) pair.bodyIdB = b.attached->id();
    pair.velocityA = velocityOf(a);
    pair.velocityB = velocityOf(b);
    return pair;
}

// Whether some enabled component on the object wants this kind of report.
bool listens(const GameObject& object, uint32_t hookBit) {
    // Checked first, so an inactive object costs no walk over its components.
    if (!object.activeInHierarchy()) return false;
    for (const auto& component : object.components()) {
        if ((component->hookMask() & hookBit) && component->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

// Solid pairs are handled during the step, trigger pairs only after it (see findTriggerContacts).
void detail::Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& base,
                                      const btDispatcherInfo& info) {
    auto& dispatcher = static_cast<Dispatcher&>(base);
    const ObjectRecord* a = detail::recordOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const ObjectRecord* b = detail::recordOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    // Both records are read without a null check, so objects that form broadphase pairs must have
    // one.
    const bool trigger = a->trigger || b->trigger;
    // One trigger side is enough to make the pair a trigger pair. Each pass drops the other kind,
    // so the solver never gets points from a pair handled in the trigger pass.
    if (trigger != dispatcher.triggerPass) return;
    btManifoldArray& manifolds = dispatcher.world.manifolds;
    // On the first meeting there is no algorithm yet and nothing to forget; the default callback
    // below creates it.
    if (trigger && pair.m_algorithm) {
        // Only what touches now counts: forget the points of earlier steps.
        manifolds.resize(0);
        // Bullet appends to this array, which is shared scratch space, so it is emptied first.
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    btCollisionDispatcher::defaultNearCallback(pair, base, info);
    // Collected right after the narrow phase filled the manifolds, while the points describe the
    // current placements.
    if (trigger) dispatcher.world.collectTriggerPair(pair);
}

bool detail::Dispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    // Bullet's own test refuses a pair when neither object is active. That suits the solver, but a
    // sleeping body inside a trigger must still be reported, so the trigger pass asks only whether
    // the two objects may collide.
    if (!triggerPass) return btCollisionDispatcher::needsCollision(body0, body1);
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

void PhysicsWorld::Impl::collectSolidContacts() {
    // Only the raw list is reset here; contacts and current are appended to and must already be
    // empty, which fixedStep sees to.
    rawContacts.clear();
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const ObjectRecord* first = detail::recordOf(manifold->getBody0());
        const ObjectRecord* second = detail::recordOf(manifold->getBody1());
        // Manifolds of the previous step's trigger pass can still be listed by the dispatcher.
        if (first->trigger || second->trigger) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() >= kTouching) continue;  // within Bullet's margin, not touching
            ColliderRecord* c0 = detail::colliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* c1 = detail::colliderOf(manifold->getBody1(), point.m_index1);
            // A point that can't be traced to a collider on both sides has no pair to belong to.
            if (!c0 || !c1) continue;
            // The two surfaces' points differ by the separation, so their midpoint treats both
            // sides alike.
            const Vector3 where = fromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            const Vector3 towards0 = fromBullet(point.m_normalWorldOnB);  // from body 1 towards body 0
            // Puts the lower serial first. If body 0 has serial 7 and body 1 has serial 3, the
            // colliders swap places and the normal is negated, so it still points towards a.
            if (c0->serial < c1->serial) {
                rawContacts.push_back({c0, c1, where, towards0, point.getDistance(), point.getAppliedImpulse()});
            } else {
                rawContacts.push_back({c1, c0, where, -towards0, point.getDistance(), point.getAppliedImpulse()});
            }
        }
    }
    // Points of one pair may come from separate places in the list and must be adjacent for the
    // grouping below. A stable sort keeps the points within a pair in Bullet's order.
    std::stable_sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
        return x.a->serial != y.a->serial ? x.a->serial < y.a->serial : x.b->serial < y.b->serial;
    });
    // Each round takes one pair: i is its first point and j runs to the first point of the next
    // pair.
    for (size_t i = 0; i < rawContacts.size();) {
        PairState pair = makePair(false, *rawContacts[i].a, *rawContacts[i].b);
        // The pair refers to its points by range. If contacts already holds 4 and this pair adds
        // 3, it stores begin 4 and count 3.
        pair.contactBegin = static_cast<uint32_t>(contacts.size());
        size_t j = i;
        for (; j < rawContacts.size() && rawContacts[j].a == rawContacts[i].a && rawContacts[j].b == rawContacts[i].b; ++j) {
            const RawContact& raw = rawContacts[j];
            contacts.push_back({raw.point, raw.normalTowardsA, raw.separation, raw.a->collider, raw.b->collider});
            // The applied impulse is the part along the normal, without friction. As the normal
            // points towards a, the sum is what pushed a; b received the opposite.
            pair.impulseOnA += raw.normalTowardsA * raw.impulse;
        }
        pair.contactCount = static_cast<uint32_t>(j - i);
        current.push_back(pair);
        i = j;
    }
}

void PhysicsWorld::Impl::findTriggerContacts() {
    // Colliders that ride on a body (triggers, meshes) go where the body went.
    for (auto& body : bodies) {
        // Followers read their placement from Transforms, so writeBack must have run before this.
        for (ColliderRecord* follower : body->followers) syncStandalone(*follower);
    }
    // Boxes and pairs at the new placements, then narrowphase for pairs with a trigger only.
    world->updateAabbs();
    world->computeOverlappingPairs();
    // The flag changes both nearCallback and needsCollision. It has to be cleared after the
    // dispatch, or the next step would skip its solid pairs and bodies would pass through each
    // other.
    dispatcher->triggerPass = true;
    dispatcher->dispatchAllCollisionPairs(broadphase->getOverlappingPairCache(), world->getDispatchInfo(),
                                          dispatcher.get());
    dispatcher->triggerPass = false;
}

void PhysicsWorld::Impl::collectTriggerPair(btBroadphasePair& pair) {
    // A pair the default callback didn't process has no algorithm and so no points.
    if (!pair.m_algorithm) return;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* manifold = manifolds[m];
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Stricter than for solid contacts: a trigger needs real penetration, so a distance of
            // exactly 0 doesn't count.
            if (point.getDistance() >= 0) continue;
            ColliderRecord* c0 = detail::colliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* c1 = detail::colliderOf(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1) continue;
            // One entry per point, without stopping at the first, because one pair of objects can
            // hold several pairs of colliders. buildReports removes the repeats.
            current.push_back(c0->serial < c1->serial ? makePair(true, *c0, *c1) : makePair(true, *c1, *c0));
        }
    }
}

void PhysicsWorld::Impl::buildReports() {
    // Both the removal of repeats and the merge below rely on this order; previous already has it
    // from the last step.
    std::sort(current.begin(), current.end(), detail::pairLess);
    current.erase(std::unique(current.begin(), current.end(), detail::samePair), current.end());
    reports.clear();
    size_t i = 0;  // previous
    size_t j = 0;  // current
    // Walks two sorted lists side by side. With previous {1, 3} and current {2, 3}, pair 1 gives
    // an exit, 2 an enter and 3 a stay. When one list runs out, the rest of the other becomes all
    // exits or all enters.
    while (i < previous.size() || j < current.size()) {
        if (j < current.size() && (i == previous.size() || detail::pairLess(current[j], previous[i]))) {
            reports.push_back({ReportKind::Enter, current[j++]});
        } else if (j == current.size() || detail::pairLess(previous[i], current[j])) {
            // Ended: an exit unless one side was destroyed (then there is no one to hand over).
            PairState ended = previous[i++];
            if (!alive(ended.a, ended.idA) || !alive(ended.b, ended.idB)) continue;
            ended.contactCount = 0;
            ended.impulseOnA = Vector3::zero();
            reports.push_back({ReportKind::Exit, ended});
        } else {
            // The pair is in both lists. The report takes the current one, with this step's points
            // and impulse, and both positions advance.
            reports.push_back({ReportKind::Stay, current[j++]});
            ++i;
        }
    }
    // This step's pairs become the next comparison's baseline. The old list left in current is
    // discarded by fixedStep.
    previous.swap(current);
}

void PhysicsWorld::Impl::deliverReports() {
    for (const Report& report : reports) {
        const PairState& pair = report.pair;
        const uint32_t hookBit = pair.trigger ? kHookTriggers : kHookCollisions;
        // Each pair is told twice, once from each collider's point of view, a first.
        for (int side = 0; side < 2; ++side) {
            const bool isA = side == 0;
            Collider* self = isA ? pair.a : pair.b;
            Collider* other = isA ? pair.b : pair.a;
            const ObjectId selfId = isA ? pair.idA : pair.idB;
            const ObjectId otherId = isA ? pair.idB : pair.idA;
            // An earlier hook may have destroyed either.
            if (!alive(self, selfId) || !alive(other, otherId)) continue;
            Rigidbody* selfBody = isA ? pair.bodyA : pair.bodyB;
            // A lost body doesn't cancel the report, since the colliders can outlive it; the hook
            // just gets no rigidbody.
            if (!alive(selfBody, isA ? pair.bodyIdA : pair.bodyIdB)) selfBody = nullptr;
            Rigidbody* otherBody = isA ? pair.bodyB : pair.bodyA;
            if (!alive(otherBody, isA ? pair.bodyIdB : pair.bodyIdA)) otherBody = nullptr;

            GameObject& selfObject = self->gameObject();
            // Set only when the body sits on another object than the collider, so an object
            // holding both isn't told twice.
            GameObject* bodyObject = selfBody && &selfBody->gameObject() != &selfObject ? &selfBody->gameObject() : nullptr;
            // Skips building the collision data when neither object has a component that wants it.
            if (!listens(selfObject, hookBit) && !(bodyObject && listens(*bodyObject, hookBit))) continue;

            Collision collision;
            if (!pair.trigger) {
                collision.collider = other;
                collision.rigidbody = otherBody;
                collision.thisCollider = self;
                // Velocity of the other as seen from this side. With a moving at 2 and b at -3
                // along x, a is told -5 and b is told 5.
                collision.relativeVelocity = isA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
                collision.impulse = isA ? pair.impulseOnA : -pair.impulseOnA;
                const auto seenFromA = std::span<const ContactPoint>(contacts).subspan(pair.contactBegin, pair.contactCount);
                if (isA) {
                    collision.contacts = seenFromA;
                } else {
                    // Reused for each b side, so the span handed to a hook is good only during
                    // that call.
                    flipped.clear();
                    for (const ContactPoint& contact : seenFromA) {
                        // From b's side the normal turns round and the two colliders trade roles;
                        // point and separation are the same for both.
                        flipped.push_back({contact.point, -contact.normal, contact.separation, contact.otherCollider,
                                           contact.thisCollider});
                    }
                    collision.contacts = flipped;
                }
            }

            auto deliverTo = [&](GameObject& object) {
                const auto& components = object.components();
                const size_t count = components.size();  // components a hook adds wait for the next report
                for (size_t c = 0; c < count; ++c) {
                    Component& component = *components[c];
                    if (!(component.hookMask() & hookBit) || !component.isActiveAndEnabled()) continue;
                    // Tested again before each hook, because the component just called may have
                    // destroyed one of the colliders that the next would be given.
                    if (!alive(self, selfId) || !alive(other, otherId)) return;
                    switch (report.kind) {
                        case ReportKind::Enter:
                            if (pair.trigger) {
                                guarded("onTriggerEnter", &object, [&] { component.onTriggerEnter(*other); });
                            } else {
                                guarded("onCollisionEnter", &object, [&] { component.onCollisionEnter(collision); });
                            }
                            break;
                        case ReportKind::Stay:
                            if (pair.trigger) {
                                guarded("onTriggerStay", &object, [&] { component.onTriggerStay(*other); });
                            } else {
                                guarded("onCollisionStay", &object, [&] { component.onCollisionStay(collision); });
                            }
                            break;
                        case ReportKind::Exit:
                            if (pair.trigger) {
                                guarded("onTriggerExit", &object, [&] { component.onTriggerExit(*other); });
                            } else {
                                guarded("onCollisionExit", &object, [&] { component.onCollisionExit(collision); });
                            }
                            break;
                    }
                }
            };
            deliverTo(selfObject);
            // The collider's own object hears first, then the object of the body it belongs to.
            if (bodyObject) deliverTo(*bodyObject);
        }
    }
    // Delivering again without a new step in between then reports nothing twice.
    reports.clear();
}

}  // namespace engine
