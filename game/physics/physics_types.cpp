/*
 * Ties each listed component class to the string that stands for it in content, all in one
 * function that fills the registry it is given.
 */
#include "game/physics/physics_types.h"

#include "engine/assets/type_registry.h"
#include "game/physics/aoe_damage.h"
#include "game/physics/box_probe.h"
#include "game/physics/damage_number.h"
#include "game/physics/damage_on_touch.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/physics/layer_probe_group.h"
#include "game/physics/levitating.h"
#include "game/physics/projectile.h"
#include "game/physics/pushback_body.h"
#include "game/physics/sphere_probe.h"

namespace game {

// Content refers to the string, so a class can be renamed here without touching data as long as
// its string stays. PhysicsProbe has no entry because it is abstract and cannot be created; its
// concrete probes are listed instead.
void registerPhysicsTypes(engine::TypeRegistry& types) {
    types.registerComponent<LayerProbe>("LayerProbe");
    types.registerComponent<LayerProbeGroup>("LayerProbeGroup");
    types.registerComponent<BoxProbe>("BoxProbe");
    types.registerComponent<SphereProbe>("SphereProbe");
    types.registerComponent<Damageable>("Damageable");
    types.registerComponent<DamageNumber>("DamageNumber");
    types.registerComponent<Levitating>("Levitating");
    types.registerComponent<DamageOnTouch>("DamageOnTouch");
    types.registerComponent<Projectile>("Projectile");
    types.registerComponent<AOEDamage>("AOEDamage");
    types.registerComponent<PushbackBody>("PushbackBody");
}

}  // namespace game
