#include "game/world/pickup_sucker.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/world/pickup_movement.h"

namespace game {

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
    PickupMovement* movement = entering.getComponentInParent<PickupMovement>(true);
    if (!movement) {
        engine::Transform* parent = entering.transform().parent();
        engine::GameObject& host = parent ? parent->gameObject() : entering;
        movement = host.addComponent<PickupMovement>();
    }
    if (movement->enabled()) movement->target = &gameObject();
}

}  // namespace game
