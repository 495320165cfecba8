/*
 * Moves the object forward each frame until its age or a probe report ends it. start stamps the
 * creation time and signs up with the probe, whose onProbeEnter then drives the hit: find a
 * target, hurt it, release the particles, destroy the object. The hit_ flag keeps that sequence to
 * a single run.
 */
#include "game/physics/projectile.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/foundation/required_reference.h"
#include "game/physics/damageable.h"

namespace game {

void Projectile::declareFields(engine::Fields<Projectile>& f) {
    f.field("speed", &Projectile::speed)
        .field("lifetime", &Projectile::lifetime)
        .field("damage", &Projectile::damage)
        .field("pushbackForce", &Projectile::pushbackForce)
        .field("collisionProbe", &Projectile::collisionProbe)
        .field("onHitParticles", &Projectile::onHitParticles);
}

void Projectile::start() {
    creationTime = engine::time().time;
    if (!collisionProbe.wasSet()) collisionProbe = engine::Ref<LayerProbe>(getComponent<LayerProbe>());
    requireReference(collisionProbe, "collisionProbe").registerCallback(this);
}

void Projectile::update() {
    const engine::Time& clock = engine::time();
    transform().translate(transform().forward() * (speed * clock.deltaTime), true);
    // With lifetime 5, a projectile created at time 10 goes on the first update after 15.
    if (clock.time - creationTime > lifetime) engine::destroy(&gameObject());
}

// The collider's own Damageable wins without a layer check; the mask matters only for neighbours.
Damageable* Projectile::targetFor(engine::Collider& other, uint32_t layerMask) const {
    if (Damageable* own = other.gameObject().getComponent<Damageable>()) return own;
    const engine::Transform* parent = other.transform().parent();
    if (!parent) return nullptr;
    const engine::Vector3 where = other.transform().position();
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::Transform& child = parent->child(i);
        Damageable* found = child.gameObject().getComponent<Damageable>();
        if (!found || engine::Vector3::distance(child.position(), where) > kNeighbourReach) continue;
        // The first Damageable within reach settles the search. One 6 units away is passed over,
        // but one 3 units away on a layer outside the mask ends it with no target, even if a later
        // sibling would match.
        return (engine::Layers::bit(child.gameObject().layer()) & layerMask) != 0 ? found : nullptr;
    }
    return nullptr;
}

void Projectile::onProbeEnter(LayerProbe& reporter, engine::Collider& other) {
    if (hit_ || !gameObject().alive()) return;
    // Set before any damage is dealt, so a report that arrives during takeDamage is turned away
    // too.
    hit_ = true;
    Damageable* target = targetFor(other, reporter.getLayerMask());
    if (target && target->canBeHit()) {
        target->takeDamage(damage, Pushback{transform().position(), pushbackForce}, {});
    }
    if (engine::ParticleSystem* particles = onHitParticles.get()) {
        particles->gameObject().setActive(true);
        // Detached before the destroy below, which would otherwise take a child particle system
        // with it.
        particles->transform().setParent(nullptr, true);
    }
    engine::destroy(&gameObject());
}

}  // namespace game
