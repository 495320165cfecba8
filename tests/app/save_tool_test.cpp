// `kestrel save show` and `kestrel save write`, driven through runSaveTool.
#include "app/save_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/state/save_data_codec.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/game/state/byte_builder.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using game::test::ByteBuilder;
using game::test::TypeCode;

// Path of a stored save file that the tests compare with. The source folder comes from
// KESTREL_SOURCE_DIR; when that is unset or empty the current folder is used, so the tests must
// then be started from the top of the source tree.
std::filesystem::path golden(const std::string& name) {
    const char* source = std::getenv("KESTREL_SOURCE_DIR");
    const std::filesystem::path root = source && *source ? std::filesystem::path(source) : std::filesystem::current_path();
    return root / "tests" / "data" / "save" / name;
}

// Reads in binary mode so that the bytes of a save arrive unchanged and two files can be compared
// byte for byte. A file that cannot be opened gives an empty text.
std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What one call of the tool left behind: its exit code and the text of both streams, kept apart so
// a test can require either to be empty.
struct ToolRun {
    int code = 0;
    std::string out, err;
};

// Calls the tool in this process with string streams in place of the console. The arguments start
// at the tool's own verb, show or write, without the words kestrel save.
ToolRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolRun result;
    result.code = runSaveTool(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// A save whose members are all null but the list of saved values, whose element array has room
// for three and holds one element, then a null.
std::vector<std::uint8_t> nullsAndSpareCapacity() {
    const std::int32_t lib = 2;
    const std::string list =
        std::string("System.Collections.Generic.List`1[[SaveData+KeyValue, ") + game::kSaveDataLibrary + "]]";
    // Type of an array of one of the save's own record classes, which are all declared in the
    // library registered under this id.
    const auto records = [&](const std::string& name) { return TypeCode::userClass(name + "[]", lib); };
    ByteBuilder b;
    b.header().library(lib, game::kSaveDataLibrary);
    b.typedClass(1, "SaveData",
                 {{"playerInventory", records("SaveData+ResourceIDAndCount")},
                  {"playerStash", records("SaveData+ResourceIDAndCount")},
                  {"playerEquipmentItems", TypeCode::stringArray()},
                  {"currentStoryPoint", TypeCode::int32()},
                  {"storyPointsDone", TypeCode::int32Array()},
                  {"levelsData", records("SaveData+LevelData")},
                  {"equippedWeapon", TypeCode::string()},
                  {"weaponsUnlocked", TypeCode::stringArray()},
                  {"weaponsBought", TypeCode::stringArray()},
                  {"weaponUpgrades", records("SaveData+WeaponIDAndUpgrade")},
                  {"currentScene", TypeCode::string()},
                  {"previousScene", TypeCode::string()},
                  {"lastLevelId", TypeCode::string()},
                  {"unlockedLocations", records("SaveData+locationID")},
                  {"savedValues", TypeCode::systemClass(list)}},
                 lib);
    // The values follow the member order declared above: three nulls, the story point 7, ten
    // nulls, then a reference to object 3, the list of saved values. That makes fifteen values for
    // fifteen members; one too many or too few would shift everything read after it.
    b.null().null().null().i32(7).null().null().null().null().null().null().null().null().null().null().reference(3);
    b.typedClass(3, list,
                 {{"_items", records("SaveData+KeyValue")}, {"_size", TypeCode::int32()}, {"_version", TypeCode::int32()}},
                 0);
    // The list's own members: its elements are in object 4, its size is 2 and its version is 5.
    // The size is smaller than the array's length of 3, which is the spare room this save is made
    // for.
    b.reference(4).i32(2).i32(5);
    b.binaryArray(4, 3, TypeCode::userClass("SaveData+KeyValue", lib));
    b.typedClass(-5, "SaveData+KeyValue", {{"key", TypeCode::string()}, {"value", TypeCode::string()}}, lib);
    // The one element there is: its key is door and its value is null.
    b.string(6, "door").null();
    // One record stands for two null slots, so with the element before it all three places of the
    // array are filled.
    b.nulls256(2);
    b.messageEnd();
    return b.bytes();
}

TEST(SaveTool, ShowPrintsTheRecordWithItsMembersInFileOrder) {
    const ToolRun shown = run({"show", golden("full.save").string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    const Json json = Json::parse(shown.out);
    std::vector<std::string> names;
    // Json is the ordered kind, which keeps members as they were printed; the plain nlohmann type
    // would sort them by name and hide a wrong order.
    for (const auto& [name, value] : json.items()) names.push_back(name);
    const std::vector<std::string> expected = {
        "playerInventory", "playerStash",   "playerEquipmentItems", "currentStoryPoint", "storyPointsDone",
        "levelsData",      "equippedWeapon", "weaponsUnlocked",     "weaponsBought",     "weaponUpgrades",
        "currentScene",    "previousScene", "lastLevelId",          "unlockedLocations", "savedValues"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(json["playerInventory"][0], Json::parse(R"({"resourceID": "gear", "count": 12})"));
    // A null id and a negative count are shown as stored, neither dropped nor corrected.
    EXPECT_EQ(json["playerInventory"][2], Json::parse(R"({"resourceID": null, "count": -3})"));
    EXPECT_EQ(json["playerEquipmentItems"], Json::parse(R"(["helmet", null, null, "boots"])"));
    EXPECT_EQ(json["currentStoryPoint"], -1934567123);
    // Holds the largest and the smallest 32-bit number, so a narrower type or a lost sign would
    // show.
    EXPECT_EQ(json["storyPointsDone"], Json::parse("[5, -6, 2147483647, -2147483648]"));
    EXPECT_EQ(json["levelsData"][0],
              Json::parse(R"({"levelId": "forest", "highscore": 140, "secretsFound": [0, 3, 4], "lastCheckpointIndex": 2})"));
    // A missing array and an empty one are different values in a save: this level has null, the
    // next one has an empty array, and show must keep them apart.
    EXPECT_TRUE(json["levelsData"][1]["secretsFound"].is_null());
    EXPECT_EQ(json["levelsData"][2]["secretsFound"], Json::array());
    // Has characters of two, three and four UTF-8 bytes, so text that is cut or converted per byte
    // would not match.
    EXPECT_EQ(json["previousScene"], "Tam\xE2\x80\x99s Room \xF0\x9F\x90\xA6 caf\xC3\xA9");
    EXPECT_TRUE(json["lastLevelId"].is_null());
    EXPECT_EQ(json["unlockedLocations"][1], Json::parse(R"({"ID": "R\u00f6bot Hub"})"));
    EXPECT_EQ(json["savedValues"].size(), 5u);
    EXPECT_EQ(json["savedValues"][4], Json::parse(R"({"key": null, "value": null})"));
}

TEST(SaveTool, ShowPrintsNullsAndOnlyTheListsSize) {
    platform_test::TempFolder folder;
    const std::filesystem::path file = folder / "odd.save";
    const std::vector<std::uint8_t> bytes = nullsAndSpareCapacity();
    // Written in binary mode, as the bytes must reach the file unchanged. The stream is a
    // temporary, so the file is closed at the end of this statement, before the tool opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const ToolRun shown = run({"show", file.string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const Json json = Json::parse(shown.out);
    for (const char* member : {"playerInventory", "playerEquipmentItems", "storyPointsDone", "equippedWeapon",
                               "weaponsBought", "unlockedLocations"}) {
        EXPECT_TRUE(json[member].is_null()) << member;
    }
    EXPECT_EQ(json["currentStoryPoint"], 7);
    // The list's size of 2 decides what is printed: the door element and one null. The third slot
    // of the array is also null but lies beyond the size, so it must not appear.
    EXPECT_EQ(json["savedValues"], Json::parse(R"([{"key": "door", "value": null}, null])"));
}

// Takes each stored save through JSON and back. Equal bytes mean that show loses nothing and that
// write lays out the records just as the stored file has them.
TEST(SaveTool, WhatShowPrintsWritesTheSameFile) {
    platform_test::TempFolder folder;
    for (const char* name : {"new_game.save", "full.save", "large.save"}) {
        const ToolRun shown = run({"show", golden(name).string()});
        ASSERT_EQ(shown.code, 0) << shown.err;
        platform_test::writeText(folder / "save.json", shown.out);
        const ToolRun written = run({"write", (folder / "save.json").string(), (folder / name).string()});
        ASSERT_EQ(written.code, 0) << written.err;
        // A successful write prints nothing on either stream.
        EXPECT_EQ(written.out + written.err, "");
        EXPECT_EQ(readText(folder / name), readText(golden(name))) << name << ": byte for byte";
    }
}

// Starts from a new game's save and puts nulls in places the record cannot hold, then decodes the
// written file to see what became of them.
TEST(SaveTool, NullsTheGameCannotKeepAreWrittenAsItReadsThem) {
    platform_test::TempFolder folder;
    Json json = Json::parse(run({"show", golden("new_game.save").string()}).out);
    json["playerInventory"] = nullptr;
    // The null level has no counterpart in the record and disappears, leaving cave alone. The null
    // inside cave, its list of secrets, can be held and must survive.
    json["levelsData"] = Json::parse(R"([null, {"levelId": "cave", "highscore": 1, "secretsFound": null,
                                               "lastCheckpointIndex": -1}])");
    json["playerEquipmentItems"] = Json::parse(R"([null, "boots"])");
    platform_test::writeText(folder / "save.json", json.dump());
    const ToolRun written = run({"write", (folder / "save.json").string(), (folder / "kestrel.save").string()});
    ASSERT_EQ(written.code, 0) << written.err;

    const std::string text = readText(folder / "kestrel.save");
    const auto decoded = game::decodeSaveData(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    // Starts from a default record, so the inventory set to null has to come back just as a
    // default one, and the members left alone have to match the defaults too.
    game::SaveData expected;
    expected.levelsData = {{"cave", 1, std::nullopt, -1}};
    // Texts can be null in the record, so the null item keeps its place before boots instead of
    // being dropped.
    expected.playerEquipmentItems = std::vector<game::NullableString>{std::nullopt, "boots"};
    EXPECT_EQ(decoded.value(), expected);
}

// Each case spoils one thing in an otherwise good save, so the error can only come from that
// change.
TEST(SaveTool, BadInputIsRefusedWithOneLine) {
    platform_test::TempFolder folder;
    const Json good = Json::parse(run({"show", golden("full.save").string()}).out);
    // Returns the good save as text with the value at one JSON pointer replaced. It works on a
    // copy, so the cases do not affect each other.
    const auto with = [&](const std::string& pointer, Json value) {
        Json changed = good;
        changed[Json::json_pointer(pointer)] = std::move(value);
        return changed.dump();
    };
    Json missing = good;
    missing.erase("lastLevelId");
    Json extra = good;
    // Differs from the real member only in its last letter's case. The real lastLevelId is still
    // present, so the complaint has to be about the unknown name and not about a missing one.
    extra["lastLevelID"] = nullptr;
    // A hundred arrays inside each other: valid JSON, but deeper than the tool accepts. It must
    // end in an ordinary error, not in exhausted recursion.
    const std::string deep = std::string(100, '[') + std::string(100, ']');

    struct Case {
        const char* name;
        std::string json;
        const char* error;  // part of the error line
    };
    // The errors name the exact place, such as levelsData[0].highscore, so a user can find it in a
    // long file. 2147483648 is one more than the largest 32-bit number.
    const std::vector<Case> cases = {
        {"not JSON", "{\"playerInventory\": [", "not JSON"},
        {"not an object", "[1, 2]", "expected an object (SaveData), found an array"},
        {"missing member", missing.dump(), "member 'lastLevelId' is missing"},
        {"unknown member", extra.dump(), "'lastLevelID' is no member of SaveData"},
        {"number too large", with("/currentStoryPoint", 2147483648LL), "outside the 32-bit range"},
        {"fraction", with("/levelsData/0/highscore", 1.5), "levelsData[0].highscore: expected a whole number"},
        {"text for a number", with("/storyPointsDone/1", "6"), "storyPointsDone[1]: expected a whole number"},
        {"number for a text", with("/currentScene", 3), "currentScene: expected a text or null"},
        {"object for an array", with("/weaponsBought", Json::object()), "weaponsBought: expected an array or null"},
        {"nested record missing a member", with("/savedValues/0", Json::parse(R"({"key": "k"})")),
         "savedValues[0]: member 'value' is missing"},
        {"nested too deep", deep, "nested more than"},
    };
    for (const Case& c : cases) {
        platform_test::writeText(folder / "in.json", c.json);
        const ToolRun result = run({"write", (folder / "in.json").string(), (folder / "out.save").string()});
        EXPECT_EQ(result.code, 1) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the line begins with the tool's name.
        EXPECT_EQ(result.err.rfind("kestrel save: ", 0), 0u) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.name << ": " << result.err;
        // The output path is the same in each round, so a file left by one wrong write would make
        // the later cases fail as well.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.save")) << c.name;
    }
}

// Tells the two kinds of failure apart by exit code: 1 when a file cannot be read or used, 2 with
// the usage line when the arguments themselves are wrong.
TEST(SaveTool, FilesThatAreNoSavesAndWrongArguments) {
    platform_test::TempFolder folder;
    platform_test::writeText(folder / "junk.save", "not a save at all");
    // A good save under the name that the bad.json case writes to, so that the last check can tell
    // whether the failed write touched it.
    platform_test::writeText(folder / "old.save", readText(golden("full.save")));
    platform_test::writeText(folder / "bad.json", "{}");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{"show", (folder / "missing.save").string()}, 1, "No such file"},
        {{"show", (folder / "junk.save").string()}, 1, "not a serialisation message"},
        {{"show", folder.path().string()}, 1, "Is a directory"},
        {{"write", (folder / "missing.json").string(), (folder / "x.save").string()}, 1, "No such file"},
        {{"write", (folder / "bad.json").string(), (folder / "old.save").string()}, 1, "is missing"},
        {{}, 2, "usage"},
        {{"show"}, 2, "usage"},
        {{"dump", "x"}, 2, "usage"},
        {{"write", "a.json"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.code, c.code) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    // The input has to be checked before the target is replaced: opening the old file for writing
    // first would already have emptied it.
    EXPECT_EQ(readText(folder / "old.save"), readText(golden("full.save"))) << "a failed write leaves the old file";
}

TEST(SaveTool, WriteRefusesAFolderThatDoesNotExistAndMakesNone) {
    platform_test::TempFolder folder;
    // The input lives in a folder of its own, so that whatever turns up in the other one was made
    // by the tool.
    platform_test::TempFolder source;
    const ToolRun shown = run({"show", golden("full.save").string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    platform_test::writeText(source / "save.json", shown.out);
    // One target lacks a single folder and the other lacks two, since making folders one level at
    // a time could behave differently from making a whole path.
    for (const std::filesystem::path& target : {folder / "new" / "kestrel.save", folder / "a" / "b" / "kestrel.save"}) {
        const ToolRun written = run({"write", (source / "save.json").string(), target.string()});
        EXPECT_EQ(written.code, 1);
        EXPECT_NE(written.err.find("the folder " + target.parent_path().string() + " does not exist"), std::string::npos)
            << written.err;
        EXPECT_FALSE(std::filesystem::exists(target.parent_path())) << target;
    }
    // The loop looked only at the direct parent, a/b; this catches a tool that made a and then
    // stopped.
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
    // Into a folder that exists it writes.
    EXPECT_EQ(run({"write", (source / "save.json").string(), (folder / "kestrel.save").string()}).code, 0);
}

}  // namespace
}  // namespace app
