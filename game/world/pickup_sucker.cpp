#include "game/world/pickup_sucker.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/world/pickup.h"
#include "game/world/pickup_movement.h"

namespace game {
namespace {

// The root of the pickup met: the parent of a Pickup on the collider's object, or the collider's
// object itself when it is such a root (its body's collider, with the Pickup on a child);
// nullptr for anything else on the layer. A root nested under another object (the gems of a
// reward ring) flies alone, without its parent and the rest of the ring.
engine::GameObject* pickupRootOf(engine::GameObject& entering) {
    if (Pickup* pickup = entering.getComponent<Pickup>()) return pickup->pickupRoot();
    for (Pickup* pickup : entering.getComponentsInChildren<Pickup>(true)) {
        if (pickup->pickupRoot() == &entering) return &entering;
    }
    return nullptr;
}

}  // namespace

void PickupSucker::declareFields(engine::Fields<PickupSucker>& f) {
    f.field("probe", &PickupSucker::probe).field("pullForce", &PickupSucker::pullForce);
}

void PickupSucker::onEnable() {
    // Registering twice does nothing; the probe skips listeners that are gone.
    if (LayerProbe* own = probe.get()) own->registerCallback(this);
}

void PickupSucker::onProbeEnter(LayerProbe&, engine::Collider& other) {
    if (!isActiveAndEnabled()) return;
    engine::GameObject& entering = other.gameObject();
    PickupMovement* movement = nullptr;
    if (engine::GameObject* root = pickupRootOf(entering)) {
        movement = root->getComponent<PickupMovement>();
        if (!movement) movement = root->addComponent<PickupMovement>();
    } else {
        movement = entering.getComponentInParent<PickupMovement>(true);
        if (!movement) {
            engine::Transform* parent = entering.transform().parent();
            engine::GameObject& host = parent ? parent->gameObject() : entering;
            movement = host.addComponent<PickupMovement>();
        }
    }
    if (movement->enabled()) movement->target = &gameObject();
}

}  // namespace game
