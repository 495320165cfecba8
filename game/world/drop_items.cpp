/*
 * Holds a list of rigid bodies back from being collected and later releases them together. start
 * switches off the pickup colliders, and drop switches them on again, hands the bodies to physics
 * and disables the component, whose enabled flag is the only record that the drop has happened.
 * Empty references are skipped in both passes.
 */
#include "game/world/drop_items.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/world/pickup.h"

namespace game {
namespace {

// The collider of the pickup among the body's children (the body's own object included).
engine::Collider* pickupCollider(engine::Rigidbody& body) {
    Pickup* pickup = body.gameObject().getComponentInChildren<Pickup>(true);
    return pickup ? pickup->gameObject().getComponent<engine::Collider>() : nullptr;
}

}  // namespace

void DropItems::declareFields(engine::Fields<DropItems>& f) {
    f.field("upForce", &DropItems::upForce)
        .field("rotateForce", &DropItems::rotateForce)
        .field("droppedObjects", &DropItems::droppedObjects);
    f.operation("drop", &DropItems::drop);
}

void DropItems::start() {
    for (const engine::Ref<engine::Rigidbody>& item : droppedObjects) {
        engine::Rigidbody* body = item.get();
        if (!body) continue;
        // Only the collider is touched here; whether the body hangs still until the drop depends
        // on its own settings in the level data.
        if (engine::Collider* collider = pickupCollider(*body)) collider->setEnabled(false);
    }
}

void DropItems::drop() {
    if (!enabled()) return;  // once
    engine::Random& random = engine::sharedRandom();
    for (const engine::Ref<engine::Rigidbody>& item : droppedObjects) {
        engine::Rigidbody* body = item.get();
        if (!body) continue;
        if (engine::Collider* collider = pickupCollider(*body)) collider->setEnabled(true);
        // Comes before the force and torque, because a kinematic body does not respond to them.
        body->setKinematic(false);
        body->setUseGravity(true);
        body->addForce(engine::Vector3(0, upForce, 0));
        // One draw per statement: argument order is unspecified, and runs must repeat.
        const float x = random.range(-1.0f, 1.0f);
        const float y = random.range(-1.0f, 1.0f);
        const float z = random.range(-1.0f, 1.0f);
        // With rotateForce at 10, each axis gets a torque between -10 and 10.
        body->addTorque(engine::Vector3(x, y, z) * rotateForce);
    }
    // Closes the check at the top of drop, so a second event neither pushes the items again nor
    // draws more random numbers.
    setEnabled(false);
}

}  // namespace game
