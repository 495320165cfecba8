// Field declarations of every content type of the progress store, in one place: how the types
// appear in content files.
#include "game/state/state_types.h"

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_codec.h"
#include "engine/ui/sprite_codec.h"
#include "game/state/condition.h"
#include "game/state/game_state.h"
#include "game/state/key_value_condition.h"
#include "game/state/level_info.h"
#include "game/state/location.h"
#include "game/state/pickup_type.h"
#include "game/state/resource_list.h"
#include "game/state/resource_type.h"
#include "game/state/save_data_key.h"
#include "game/state/story_point.h"
#include "game/state/weapon.h"
#include "game/state/weapon_ability.h"
#include "game/state/weapon_ability_type.h"

namespace game {

// Ties the members of the progress store's content types to the names used for them in content.
// Each declareFields hands the field list pairs of a text name and a pointer to member, chained so
// that one statement covers a whole type. The pointers are checked by the compiler, so removing a
// member breaks the build here, while the names are plain strings that nothing in these functions
// checks against the members. registerStateTypes at the end then registers the types that stand as
// assets of their own. The declarations only describe data: no value is read, limited or given a
// default here.
void StoryPoint::declareFields(engine::Fields<StoryPoint>& f) {
    f.field("idHash", &StoryPoint::idHash)
        .field("act", &StoryPoint::act)
        .field("chapter", &StoryPoint::chapter)
        .field("division", &StoryPoint::division)
        .field("title", &StoryPoint::title)
        .field("loadSceneName", &StoryPoint::loadSceneName);
}

// These are the fixed facts of a level; what a player did in it (highscore, secretsFound,
// lastCheckpointIndex) goes into SaveData::LevelData instead. The string "allDependeciesRequired"
// has the member's exact spelling but is separate from it: renaming the member alone leaves the
// name in content as it was, and changing the string changes what content has to say.
void LevelInfo::declareFields(engine::Fields<LevelInfo>& f) {
    f.field("levelId", &LevelInfo::levelId)
        .field("levelName", &LevelInfo::levelName)
        .field("storyPoint", &LevelInfo::storyPoint)
        .field("dependencies", &LevelInfo::dependencies)
        .field("allDependeciesRequired", &LevelInfo::allDependeciesRequired)
        .field("sceneName", &LevelInfo::sceneName)
        .field("numberOfSecrets", &LevelInfo::numberOfSecrets)
        .field("specialEnemies", &LevelInfo::specialEnemies);
}

// locationID is a plain member here, not the record type SaveData::locationID, which keeps its
// text in a member called ID.
void Location::declareFields(engine::Fields<Location>& f) {
    f.field("locationName", &Location::locationName)
        .field("locationID", &Location::locationID)
        .field("sceneName", &Location::sceneName)
        .field("levelNumber", &Location::levelNumber)
        .field("unlockAtStoryPoint", &Location::unlockAtStoryPoint);
}

// Declared but not registered below, unlike WeaponAbilityType, which is an asset type of its own.
void WeaponAbility::declareFields(engine::Fields<WeaponAbility>& f) {
    f.field("type", &WeaponAbility::type)
        .field("baseValue", &WeaponAbility::baseValue)
        .field("upgradeAmount", &WeaponAbility::upgradeAmount)
        .field("upgradeEveryLevels", &WeaponAbility::upgradeEveryLevels);
}

void WeaponAbilityType::declareFields(engine::Fields<WeaponAbilityType>& f) {
    f.field("typeName", &WeaponAbilityType::typeName)
        .field("valueType", &WeaponAbilityType::valueType)
        .field("decimalPlaces", &WeaponAbilityType::decimalPlaces)
        .field("unitText", &WeaponAbilityType::unitText);
}

// The upgrade level a player has reached is no part of this type: the save record keeps it in
// SaveData::WeaponIDAndUpgrade. The minimum and maximum damage are independent fields, and nothing
// here holds them in order.
void Weapon::declareFields(engine::Fields<Weapon>& f) {
    f.field("id", &Weapon::id)
        .field("weaponName", &Weapon::weaponName)
        .field("minAttackDamage", &Weapon::minAttackDamage)
        .field("maxAttackDamage", &Weapon::maxAttackDamage)
        .field("attackDamageUpgrade", &Weapon::attackDamageUpgrade)
        .field("flavourText", &Weapon::flavourText)
        .field("weaponAbilities", &Weapon::weaponAbilities)
        .field("buyPrice", &Weapon::buyPrice)
        .field("mesh", &Weapon::mesh)
        .field("material", &Weapon::material)
        .field("effectColor", &Weapon::effectColor)
        .field("unlockedStoryPoint", &Weapon::unlockedStoryPoint);
}

// maxAmount is only declared here, so this function limits no count; the amounts a player holds
// are in the save record's ResourceIDAndCount entries.
void ResourceType::declareFields(engine::Fields<ResourceType>& f) {
    f.field("id", &ResourceType::id)
        .field("typeName", &ResourceType::typeName)
        .field("icon", &ResourceType::icon)
        .field("isEthereal", &ResourceType::isEthereal)
        .field("isHidden", &ResourceType::isHidden)
        .field("maxAmount", &ResourceType::maxAmount)
        .field("inventoryPriority", &ResourceType::inventoryPriority)
        .field("textColour", &ResourceType::textColour)
        .field("isSellable", &ResourceType::isSellable)
        .field("sellBatch", &ResourceType::sellBatch)
        .field("coinPrice", &ResourceType::coinPrice);
}

void PickupType::declareFields(engine::Fields<PickupType>& f) { f.field("hasResource", &PickupType::hasResource); }

void SaveDataKey::declareFields(engine::Fields<SaveDataKey>& f) {
    f.field("id", &SaveDataKey::id).field("defaultValue", &SaveDataKey::defaultValue);
}

// This type and the four declared after it, down to Condition, have fields but no registration
// under an asset name.
void ResourceAndCount::declareFields(engine::Fields<ResourceAndCount>& f) {
    f.field("type", &ResourceAndCount::type).field("count", &ResourceAndCount::count);
}

void ResourceList::declareFields(engine::Fields<ResourceList>& f) { f.field("elements", &ResourceList::elements); }

void KeyValueCondition::declareFields(engine::Fields<KeyValueCondition>& f) {
    f.field("key", &KeyValueCondition::key)
        .field("condition", &KeyValueCondition::condition)
        .field("value", &KeyValueCondition::value);
}

// The three value fields are declared whatever `type` holds, so the choice between them is not
// made here.
void ConditionVariable::declareFields(engine::Fields<ConditionVariable>& f) {
    f.field("type", &ConditionVariable::type)
        .field("constantValue", &ConditionVariable::constantValue)
        .field("enemyGroupsValue", &ConditionVariable::enemyGroupsValue)
        .field("itemValue", &ConditionVariable::itemValue);
}

// The name "Is" is capitalised like its member, unlike the other field names.
void Condition::declareFields(engine::Fields<Condition>& f) {
    f.field("value1", &Condition::value1).field("Is", &Condition::Is).field("value2", &Condition::value2);
}

// The fields named set... and deleteOnStart are declared like the rest; declaring them applies
// nothing.
void GameState::declareFields(engine::Fields<GameState>& f) {
    f.field("filename", &GameState::filename)
        .field("resourceTypes", &GameState::resourceTypes)
        .field("storyPoints", &GameState::storyPoints)
        .field("levels", &GameState::levels)
        .field("weapons", &GameState::weapons)
        .field("storyStartPoint", &GameState::storyStartPoint)
        .field("startWeapon", &GameState::startWeapon)
        .field("unlocksQuickTravelStoryPoint", &GameState::unlocksQuickTravelStoryPoint)
        .field("deleteOnStart", &GameState::deleteOnStart)
        .field("setStory", &GameState::setStory)
        .field("setWeapon", &GameState::setWeapon)
        .field("setWeaponUpgradeLevel", &GameState::setWeaponUpgradeLevel)
        .field("setValues", &GameState::setValues)
        .field("setFromScene", &GameState::setFromScene);
}

// Declaring fields does not register a type: a new asset type needs a declareFields above and a
// line here with a name of its own. The nine names are distinct, and each is a string separate
// from the class name, so renaming a class leaves its registered name alone.
void registerStateTypes(engine::TypeRegistry& types) {
    types.registerAsset<StoryPoint>("story_points");
    types.registerAsset<LevelInfo>("levels");
    types.registerAsset<Location>("locations");
    types.registerAsset<Weapon>("weapons");
    types.registerAsset<WeaponAbilityType>("weapon_ability_types");
    types.registerAsset<ResourceType>("resource_types");
    types.registerAsset<PickupType>("pickup_types");
    types.registerAsset<SaveDataKey>("save_data_keys");
    types.registerAsset<GameState>("game_states");
}

}  // namespace game
