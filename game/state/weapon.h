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
    std::shared_ptr<const engine::Mesh> mesh;
    std::shared_ptr<const engine::Material> material;
    engine::Color effectColor;                      // transparent black by default
    const StoryPoint* unlockedStoryPoint = nullptr;  // marked done (or not) with the unlocked flag

    // Every field but `mesh` and `material`, which wait for render asset codecs.
    static void declareFields(engine::Fields<Weapon>& f);
    // What the save file stores; unique within the kind (the content check sees to it).
    static constexpr const char* kSaveIdField = "id";
    std::string saveId() const { return id; }
};

}  // namespace game
