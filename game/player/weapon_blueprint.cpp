/*
 * Puts the awarded weapon's mesh on the mesh filter, through showMesh, both when setWeapon names a
 * weapon and at start for one set in the level data.
 */
#include "game/player/weapon_blueprint.h"

#include <memory>

#include "engine/assets/fields.h"
#include "engine/render/mesh_filter.h"
#include "game/state/weapon.h"

namespace game {

void WeaponBlueprint::setWeapon(const Weapon* weapon) {
    awardedWeapon = weapon;
    showMesh();
}

void WeaponBlueprint::start() { showMesh(); }

void WeaponBlueprint::showMesh() {
    if (!awardedWeapon || !awardedWeapon->mesh) return;
    // The cast only meets the setter's parameter type; nothing here changes the mesh.
    if (auto* holder = meshFilter.get()) holder->setSharedMesh(std::const_pointer_cast<engine::Mesh>(awardedWeapon->mesh));
}

void WeaponBlueprint::declareFields(engine::Fields<WeaponBlueprint>& f) {
    f.field("meshFilter", &WeaponBlueprint::meshFilter)
        .field("awardedWeapon", &WeaponBlueprint::awardedWeapon)
        .field("pickup", &WeaponBlueprint::pickupObject);
}

}  // namespace game
