/*
 * Declares the mask setting that a derived probe such as SphereProbe takes in through base.
 */
#include "game/physics/physics_probe.h"

#include "engine/assets/fields.h"

namespace game {

void PhysicsProbe::declareFields(engine::Fields<PhysicsProbe>& f) { f.field("layerMask", &PhysicsProbe::layerMask); }

}  // namespace game
