#include "game/world/pickup_movement.h"

#include <algorithm>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

void PickupMovement::declareFields(engine::Fields<PickupMovement>& f) {
    f.field("target", &PickupMovement::target)
        .field("duration", &PickupMovement::duration)
        .field("movementCurve", &PickupMovement::movementCurve);
}

void PickupMovement::moveTo(engine::GameObject* newTarget) {
    if (enabled()) target = newTarget;
}

void PickupMovement::update() {
    engine::GameObject* goal = target.get();
    if (!goal) return;
    const double now = engine::time().time;
    if (!startTime) {
        startTime = now;
        // The flight alone carries the pickup: no gravity or spawn push pulls it off course, and
        // it bumps into nothing on the way (its trigger, on a child, still meets the probes).
        if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setEnabled(false);
        std::vector<engine::Collider*> colliders;
        gameObject().getComponents(colliders);
        for (engine::Collider* collider : colliders) {
            if (!collider->isTrigger()) collider->setEnabled(false);
        }
    }
    const double elapsed = now - *startTime;
    const float t = duration > 0 ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f;
    engine::Transform& place = transform();
    place.setPosition(engine::Vector3::lerp(place.position(), goal->transform().position(), t));
}

}  // namespace game
