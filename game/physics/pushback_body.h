#pragma once
// PushbackBody: lets hits shove a plain rigid body (a crate, a training dummy) the way characters
// are shoved: each hit's pushback (Pushback::forceAt) goes to the body as an impulse, so a light
// body flies off and a heavy one hardly moves. `lift` adds that fraction of the force upward, so
// a light one leaves the ground. Hits that are refused shove too, as they still reach onDamage;
// the killing hit does not (the object's death takes over).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/damageable.h"

namespace game {

class PushbackBody : public engine::Component, public Damageable::Callback {
public:
    // Settings (level data); unset references are the ones on this object.
    engine::Ref<Damageable> health;
    engine::Ref<engine::Rigidbody> body;
    float lift = 0;

    void start() override;

    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable&) override {}

    static void declareFields(engine::Fields<PushbackBody>& f);
};

}  // namespace game
