/*
 * Adapts a Levitating to the interface its caller expects: each call finds the body first and then
 * forwards to it. Without a body, commands are dropped and queries return zero.
 */
#include "game/player/levitating_body.h"

#include "engine/assets/fields.h"
#include "game/physics/levitating.h"

namespace game {

Levitating* LevitatingBody::body() const {
    // Looked up at each call, so a body added after this component is still found.
    return levitating.wasSet() ? levitating.get() : getComponent<Levitating>();
}

void LevitatingBody::setMovement(float angle, float speed) {
    if (Levitating* b = body()) b->setMovement(angle, speed);
}

float LevitatingBody::getAngle() const {
    const Levitating* b = body();
    // Zero is also a valid angle, so a caller that must tell a missing body apart has to ask
    // body().
    return b ? b->getAngle() : 0.0f;
}

float LevitatingBody::getVelocity() const {
    const Levitating* b = body();
    return b ? b->getVelocity() : 0.0f;
}

void LevitatingBody::addForce(const engine::Vector3& force) {
    if (Levitating* b = body()) b->addForce(force);
}

engine::Vector3 LevitatingBody::calculateOutsideForces() const {
    Levitating* b = body();
    return b ? b->calculateOutsideForces() : engine::Vector3::zero();
}

void LevitatingBody::declareFields(engine::Fields<LevitatingBody>& f) { f.field("levitating", &LevitatingBody::levitating); }

}  // namespace game
