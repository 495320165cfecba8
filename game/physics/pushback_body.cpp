/*
 * Listens to a Damageable and turns each reported pushback into one impulse on a rigid body. start
 * fills in unset references before it registers, as the registration needs health.
 */
#include "game/physics/pushback_body.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/foundation/required_reference.h"

namespace game {

void PushbackBody::declareFields(engine::Fields<PushbackBody>& f) {
    f.field("health", &PushbackBody::health).field("body", &PushbackBody::body).field("lift", &PushbackBody::lift);
}

void PushbackBody::start() {
    if (!health.wasSet()) health = engine::Ref<Damageable>(getComponent<Damageable>());
    if (!body.wasSet()) body = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
    requireReference(health, "health").registerCallback(this);
}

void PushbackBody::onDamage(Damageable&, float, const Pushback& pushback, std::span<const Damageable::Effect>) {
    engine::Rigidbody* target = body.get();
    // Registration does not follow the enabled state, so a switched-off component has to be caught
    // here.
    if (!target || !isActiveAndEnabled() || pushback.force <= 0.0f) return;
    engine::Vector3 impulse = pushback.forceAt(target->transform().position());
    if (impulse.sqrMagnitude() <= 0.0f) return;  // struck from straight above or below
    // Lift takes the full force, not the horizontal share: force 40 and lift 0.25, struck from 3
    // units aside and 4 below, give 24 sideways and 10 up.
    impulse.y = lift * pushback.force;
    target->addForce(impulse, engine::Rigidbody::ForceMode::Impulse);
}

}  // namespace game
