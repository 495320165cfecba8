// A save file written with the other encodings the format allows (and our writer doesn't use)
// still reads as the record it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/save_data_codec.h"
#include "tests/game/state/byte_builder.h"
#include "tests/game/state/save_data_samples.h"

namespace game {
namespace {

using test::ByteBuilder;
using test::TypeCode;

constexpr std::int32_t kLib = 2;
constexpr std::int32_t kListLib = 3;
const std::string kLongValue = std::string(200, 'v') + "\xE2\x9C\x93";

std::vector<std::uint8_t> otherEncodingsFixture() {
    ByteBuilder b;
    b.header();
    // Another version of the game's library: names are matched, not library strings.
    b.library(kLib, "GameCode, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");

    // Members in another order, with looser declared types, plus one member the record lacks.
    b.typedClass(1, "SaveData",
                 {
                     {"lastLevelId", TypeCode::string()},
                     {"currentStoryPoint", TypeCode::object()},
                     {"playerInventory", TypeCode::objectArray()},
                     {"playerStash", TypeCode::userClass("SaveData+ResourceIDAndCount[]", kLib)},
                     {"playerEquipmentItems", TypeCode::stringArray()},
                     {"storyPointsDone", TypeCode::objectArray()},
                     {"levelsData", TypeCode::userClass("SaveData+LevelData[]", kLib)},
                     {"equippedWeapon", TypeCode::string()},
                     {"weaponsUnlocked", TypeCode::stringArray()},
                     {"weaponsBought", TypeCode::objectArray()},
                     {"weaponUpgrades", TypeCode::userClass("SaveData+WeaponIDAndUpgrade[]", kLib)},
                     {"currentScene", TypeCode::string()},
                     {"previousScene", TypeCode::string()},
                     {"unlockedLocations", TypeCode::userClass("SaveData+locationID[]", kLib)},
                     {"savedValues", TypeCode::object()},
                     {"addedLater", TypeCode::int32()},
                 },
                 kLib);
    b.reference(21);         // lastLevelId: forward reference to a string inside levelsData
    b.int32Typed(-123'456);  // currentStoryPoint: a typed primitive record
    b.reference(10).reference(11).reference(12).reference(13).reference(14);
    b.string(5, "sword");  // equippedWeapon, shared below
    b.reference(15).reference(17).reference(18);
    b.string(6, "Robot Hub");  // currentScene, shared below
    b.null();                  // previousScene
    b.reference(19).reference(40);
    b.i32(77);  // addedLater, ignored

    // playerInventory: ArraySingleObject of records written inline, with a null to skip.
    b.objectArray(10, 3);
    b.typedClass(-50, "SaveData+ResourceIDAndCount", {{"resourceID", TypeCode::string()}, {"count", TypeCode::int32()}},
                 kLib);
    b.string(51, "gear").i32(5);
    b.null();
    b.classWithId(-52, -50).string(53, "m\xC3\xBCnze\xE2\x9C\x93").i32(2);

    // playerStash: BinaryArray whose elements are forward references to records at the top level.
    b.binaryArray(11, 2, TypeCode::userClass("SaveData+ResourceIDAndCount", kLib));
    b.reference(60).reference(61);

    // playerEquipmentItems: BinaryArray of strings with both null-run forms.
    b.binaryArray(12, 305, TypeCode::string());
    b.nulls256(3).string(62, "helmet").nulls(300).string(63, "boots");

    // storyPointsDone: ArraySingleObject of typed Int32 records.
    b.objectArray(13, 3).int32Typed(7).int32Typed(-8).int32Typed(9);

    // levelsData: ClassWithId reuse, a null list, a list shared by two levels.
    b.binaryArray(14, 3, TypeCode::userClass("SaveData+LevelData", kLib));
    b.typedClass(-70, "SaveData+LevelData",
                 {{"levelId", TypeCode::string()},
                  {"highscore", TypeCode::int32()},
                  {"secretsFound",
                   TypeCode::systemClass("System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.5.0, "
                                         "Culture=neutral, PublicKeyToken=7cec85d7bea7798e]]")},
                  {"lastCheckpointIndex", TypeCode::int32()}},
                 kLib);
    b.string(21, "forest").i32(120).reference(80).i32(3);
    b.classWithId(-71, -70).string(72, "cave").i32(0).null().i32(-1);
    b.classWithId(-73, -70).string(74, "tower").i32(55).reference(80).i32(0);

    // weaponsUnlocked: ArraySingleString with a shared string.
    b.stringArray(15, 3).reference(5).string(16, "bow").null();
    // weaponsBought: ArraySingleObject ending in a null run.
    b.objectArray(17, 3).reference(5).nulls256(2);

    // weaponUpgrades: inline records, the first holding a shared string.
    b.binaryArray(18, 2, TypeCode::userClass("SaveData+WeaponIDAndUpgrade", kLib));
    b.typedClass(-30, "SaveData+WeaponIDAndUpgrade",
                 {{"weaponID", TypeCode::string()}, {"upgradeLevel", TypeCode::int32()}}, kLib);
    b.reference(5).i32(2);
    b.classWithId(-31, -30).reference(16).i32(1);

    // unlockedLocations: a record without member types (every value a record of its own).
    b.objectArray(19, 2);
    b.untypedClass(-32, "SaveData+locationID", {"ID"}, kLib).string(33, "harbour");
    b.classWithId(-34, -32).reference(6);

    // savedValues: the list as a class of its own library, members reordered, spare capacity.
    b.library(kListLib, "mscorlib, Version=2.0.5.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e");
    b.typedClass(40,
                 "System.Collections.Generic.List`1[[SaveData+KeyValue, GameCode, Version=2.1.0.0, Culture=neutral, "
                 "PublicKeyToken=null]]",
                 {{"_size", TypeCode::int32()},
                  {"_items", TypeCode::userClass("SaveData+KeyValue[]", kLib)},
                  {"_version", TypeCode::int32()}},
                 kListLib);
    b.i32(2).reference(42).i32(9);
    b.objectArray(42, 4);
    b.typedClass(-43, "SaveData+KeyValue", {{"key", TypeCode::string()}, {"value", TypeCode::string()}}, kLib);
    b.string(44, "door").string(45, "open");
    b.classWithId(-46, -43).string(47, "long").string(48, kLongValue);
    b.classWithId(-49, -43).string(55, "beyond _size").string(56, "ignored");
    b.null();

    // Records referenced from above, after the objects that reference them.
    b.classWithId(60, -50).reference(51).i32(10);
    b.classWithId(61, -50).string(65, "ruby").i32(0);
    b.typedClass(80,
                 "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.5.0, Culture=neutral, "
                 "PublicKeyToken=7cec85d7bea7798e]]",
                 {{"_items", TypeCode::int32Array()}, {"_size", TypeCode::int32()}, {"_version", TypeCode::int32()}},
                 0);
    b.reference(81).i32(2).i32(5);
    b.int32Array(81, {4, 1, 0, 0});

    b.messageEnd();
    b.zeros(64);
    return b.bytes();
}

SaveData expectedFixtureRecord() {
    SaveData save;
    save.playerInventory = {{"gear", 5}, {"m\xC3\xBCnze\xE2\x9C\x93", 2}};
    save.playerStash = {{"gear", 10}, {"ruby", 0}};
    std::vector<NullableString> equipment(305, std::nullopt);
    equipment[3] = "helmet";
    equipment[304] = "boots";
    save.playerEquipmentItems = equipment;
    save.currentStoryPoint = -123'456;
    save.storyPointsDone = {7, -8, 9};
    save.levelsData = {
        {"forest", 120, std::vector<std::int32_t>{4, 1}, 3},
        {"cave", 0, std::nullopt, -1},
        {"tower", 55, std::vector<std::int32_t>{4, 1}, 0},
    };
    save.equippedWeapon = "sword";
    save.weaponsUnlocked = {"sword", "bow", std::nullopt};
    save.weaponsBought = {"sword", std::nullopt, std::nullopt};
    save.weaponUpgrades = {{"sword", 2}, {"bow", 1}};
    save.currentScene = "Robot Hub";
    save.previousScene = std::nullopt;
    save.lastLevelId = "forest";
    save.unlockedLocations = {{"harbour"}, {"Robot Hub"}};
    save.savedValues = {{"door", "open"}, {"long", kLongValue}};
    return save;
}

TEST(SaveDataFixture, OtherValidEncodingsReadAsTheRecordTheyHold) {
    const std::vector<std::uint8_t> file = otherEncodingsFixture();
    const DecodeResult<SaveData> decoded = decodeSaveData(file);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded.value(), expectedFixtureRecord());
}

}  // namespace
}  // namespace game
