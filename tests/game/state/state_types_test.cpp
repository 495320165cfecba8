// The progress store and its content types load from content files through their declared fields.
#include "game/state/state_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "game/state/game_state.h"
#include "game/state/level_info.h"
#include "game/state/resource_type.h"
#include "game/state/story_point.h"
#include "game/state/weapon.h"
#include "game/state/weapon_ability_type.h"
#include "tests/engine/platform/temp_folder.h"

namespace game {
namespace {

// The registry has to be filled before a database is built over it. The databases are locals of
// the tests, so they go before the registry and the folder they were given.
class StateTypesTest : public ::testing::Test {
protected:
    StateTypesTest() {
        registerStateTypes(types);
        registerStateTypes(types);  // a second time changes nothing
    }

    // Paths here are relative to "assets" and carry the extension, while the database gets the
    // folder above "assets" and takes names such as "weapons/sword" without it.
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = folder.path() / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    platform_test::TempFolder folder;
    engine::TypeRegistry types;
};

// One load of the game state pulls in everything it refers to; no other file is loaded by name.
// Values that differ from the defaults show that a field was read, and fields left out show that
// the defaults survive.
TEST_F(StateTypesTest, TheProgressStoreLoadsWithItsContent) {
    write("story_points/start.json", R"({"idHash": 17, "title": "Awake", "loadSceneName": "Tam's Room"})");
    write("resource_types/gear.json",
          R"({"id": "gear", "typeName": "Gear", "isEthereal": true, "maxAmount": 99, "textColour": "#ff8000"})");
    write("weapon_ability_types/range.json", R"({"typeName": "Range", "valueType": "Percentage", "unitText": "m"})");
    // A weapon covers the nested shapes: a list of structs that each refer to an asset, a struct
    // with a list inside, and a plain reference to a story point.
    write("weapons/sword.json", R"({
        "id": "sword", "weaponName": "Sword", "maxAttackDamage": 140,
        "weaponAbilities": [{"type": {"asset": "weapon_ability_types/range"}, "baseValue": 0.25,
                             "upgradeAmount": 0.05, "upgradeEveryLevels": 2}],
        "buyPrice": {"elements": [{"type": {"asset": "resource_types/gear"}, "count": 30}]},
        "unlockedStoryPoint": {"asset": "story_points/start"}})");
    write("levels/forest.json", R"({"levelId": "forest", "sceneName": "Platformer Level",
        "storyPoint": {"asset": "story_points/start"}, "allDependeciesRequired": true})");
    // The null key must be accepted as a value, or the whole state would fail to load. The
    // filename is left out, so the name checked below is the default.
    write("game_states/main.json", R"({
        "storyPoints": [{"asset": "story_points/start"}], "resourceTypes": [{"asset": "resource_types/gear"}],
        "weapons": [{"asset": "weapons/sword"}], "levels": [{"asset": "levels/forest"}],
        "storyStartPoint": {"asset": "story_points/start"}, "startWeapon": {"asset": "weapons/sword"},
        "setValues": [{"key": null, "condition": "notEquals", "value": "yes"}]})");

    engine::AssetDatabase database(folder.path(), types);
    const GameState* state = database.load<GameState>("game_states/main");
    // The database's first error is printed on failure, since a null pointer alone would not say
    // which file or field was at fault.
    ASSERT_NE(state, nullptr) << (database.errors().empty() ? "" : database.errors().front().text());
    EXPECT_EQ(state->filename, "kestrel.save");
    ASSERT_EQ(state->weapons.size(), 1u);
    const Weapon& sword = *state->weapons[0];
    EXPECT_EQ(sword.maxAttackDamage, 140);
    EXPECT_EQ(sword.minAttackDamage, 100) << "a field left out keeps its default";
    // Pointers are compared, not contents: the weapon and the state name the same story point in
    // separate files and must get the same object. The gear in the price is checked in the same
    // way below.
    EXPECT_EQ(sword.unlockedStoryPoint, state->storyStartPoint);
    ASSERT_EQ(sword.weaponAbilities.size(), 1u);
    // Level 4 with an upgrade every 2 levels makes 2 upgrades: 0.25 + 2 × 0.05 = 0.35. A
    // percentage is shown times 100 with a percent sign, and the unit "m" does not appear.
    EXPECT_EQ(sword.weaponAbilities[0].type->getDescription(sword.weaponAbilities[0].valueAtUpgradeLevel(4)),
              "Range 35%");
    EXPECT_EQ(sword.buyPrice.toString(), "(Gear: 30)");
    EXPECT_EQ(sword.buyPrice.elements[0].type, state->resourceTypes[0]);
    EXPECT_TRUE(state->resourceTypes[0]->isEthereal);
    EXPECT_EQ(state->resourceTypes[0]->maxAmount, 99);
    // The level file gives no levelName, so this is the default text.
    EXPECT_EQ(state->levels[0]->levelName, "New level");
    EXPECT_TRUE(state->levels[0]->allDependeciesRequired);
    EXPECT_EQ(state->storyStartPoint->idHash, 17);
    ASSERT_EQ(state->setValues.size(), 1u);
    EXPECT_EQ(state->setValues[0].condition, KeyValueCondition::Condition::notEquals);
}

TEST_F(StateTypesTest, MisspelledFieldsAndUnknownNamesAreRefused) {
    // Field names are matched with their case: "idhash" is not "idHash", and the load fails
    // instead of leaving the id at its default.
    write("story_points/typo.json", R"({"idhash": 17})");
    write("weapon_ability_types/odd.json", R"({"valueType": "Relative"})");
    engine::AssetDatabase database(folder.path(), types);
    // Both loads are meant to fail, so their errors are kept out of the log; they are still
    // collected, one for each file, as the count below checks.
    database.setLogErrors(false);
    EXPECT_EQ(database.load<StoryPoint>("story_points/typo"), nullptr);
    EXPECT_EQ(database.load<WeaponAbilityType>("weapon_ability_types/odd"), nullptr);
    EXPECT_EQ(database.errors().size(), 2u);
}

}  // namespace
}  // namespace game
