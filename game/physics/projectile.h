#pragma once
// Projectile: flies straight ahead along its forward axis and hurts the first thing its probe's
// trigger volume touches, then removes itself, whatever it touched. It also removes itself once
// older than `lifetime`.
//
// The target is the Damageable on the touched collider's object; failing that, the first child of
// the collider's parent (the collider's own object among them) that carries one and stands within
// 5 units of the collider, hit only when that child's layer is in the probe's mask (a limb's
// collider reaching its body's health). A collider without a parent has no such neighbours.
// Targets that can't be hit (switched off or dead) are not hurt, but the projectile still goes.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/layer_probe.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class Damageable;

class Projectile : public engine::Component, public LayerProbe::Callback {
public:
    static constexpr float kNeighbourReach = 5.0f;

    // Settings (level data).
    float speed = 1;     // units per second
    float lifetime = 5;  // seconds of game time
    float damage = 1;
    float pushbackForce = 40;
    engine::Ref<LayerProbe> collisionProbe;  // when unset: the one on this object
    engine::Ref<engine::ParticleSystem> onHitParticles;

    // State.
    double creationTime = 0;

    void start() override;
    void update() override;

    void onProbeEnter(LayerProbe& reporter, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe&, engine::Collider&) override {}

    static void declareFields(engine::Fields<Projectile>& f);

private:
    // The target for a touched collider (see above), or none.
    Damageable* targetFor(engine::Collider& other, uint32_t layerMask) const;

    bool hit_ = false;  // it hits once, even when several colliders report in one step
};

}  // namespace game
