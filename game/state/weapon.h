#pragma once
// Weapon: a sword the boy can buy, equip and upgrade. Its `id` is what the save file stores.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/color.h"
#include "game/state/resource_list.h"
#include "game/state/weapon_ability.h"

namespace engine {
class Mesh;
class Material;
}  // namespace engine

namespace game {

struct StoryPoint;

struct Weapon : engine::Asset {
    std::string id;
    std::string weaponName;  // display name; suffix of the weapon analytics events
    std::int32_t minAttackDamage = 100;
    std::int32_t maxAttackDamage = 100;
    std::int32_t attackDamageUpgrade = 5;  // added per upgrade level
    std::string flavourText;
    std::vector<WeaponAbility> weaponAbilities;  // in display order
    ResourceList buyPrice;
    // What the boy holds: content names them as MeshFilter and renderers do ("wooden_sword.obj",
    // {"asset": "materials/wooden_sword"}); both are shared, as a renderer's shared material is.
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    engine::Color effectColor;                      // transparent black by default
    const StoryPoint* unlockedStoryPoint = nullptr;  // marked done (or not) with the unlocked flag

    static void declareFields(engine::Fields<Weapon>& f);
    // What the save file stores; unique within the kind (the content check sees to it).
    static constexpr const char* kSaveIdField = "id";
    std::string saveId() const { return id; }
};

}  // namespace game
