#include "game/player/jump_trigger.h"

#include "engine/assets/fields.h"
#include "engine/physics/collider.h"
#include "game/physics/levitating.h"

namespace game {

engine::Vector3 JumpTrigger::worldForce() const { return transform().transformDirection(force); }

void JumpTrigger::start() {
    if (auto* probe = getComponent<LayerProbe>()) probe->registerCallback(this);
}

void JumpTrigger::onProbeEnter(LayerProbe&, engine::Collider& other) {
    if (auto* body = other.gameObject().getComponentInParent<Levitating>()) {
        // Converting it as a point would make the push depend on where the body stands and faces.
        if (body->calculateOutsideForces().magnitude() < force.magnitude() / 2) body->addForce(worldForce());
    }
    if (auto* pad = animator.get()) pad->setTrigger("Jump");
}

void JumpTrigger::declareFields(engine::Fields<JumpTrigger>& f) {
    f.field("force", &JumpTrigger::force).field("animator", &JumpTrigger::animator);
}

}  // namespace game
