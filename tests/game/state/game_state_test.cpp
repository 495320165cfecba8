// The progress store: first run, getters and setters, the caches, the log lines and analytics.
#include "game/state/game_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/state/save_data_samples.h"
#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using engine::CapturingAnalytics;
using test::StateTest;

// Copies the message texts in the order they were logged, so that a test can check the exact
// sequence by index.
std::vector<std::string> logTexts(const engine::log::Capture& log) {
    std::vector<std::string> texts;
    for (const engine::LogMessage& message : log.messages()) texts.push_back(message.text);
    return texts;
}

TEST_F(StateTest, FirstRunStartsANewGameAndWritesIt) {
    // The first getter triggers the load. It finds no file, so the store starts a new game and
    // writes it at once; the getters after it answer from memory, which is why the log below has
    // only three lines.
    EXPECT_EQ(store().getStoryPoint(), &content.start);
    EXPECT_EQ(store().getEquippedWeapon(), &content.sword);
    EXPECT_EQ(store().getCurrentScene(), "Tam's Room");
    EXPECT_EQ(store().getPreviousScene(), "Tam's Room");
    EXPECT_EQ(store().getLastLevelId(), std::nullopt);

    const std::vector<std::string> texts = logTexts(world.log());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Reading save game from " + savePath().string());
    // rfind with start position 0 matches only at the beginning, so this checks the prefix and
    // leaves open the reason that follows the path.
    EXPECT_EQ(texts[1].rfind("Couldn't read file: " + savePath().string() + ": ", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], "Writing save data");
    // The file holds a plain default record: the starting point, weapon and scene returned above
    // are filled in by the getters and not saved.
    EXPECT_EQ(onDisk(), SaveData{});
    EXPECT_EQ(platform_test::entryCount(folder.path()), 1) << "nothing kept for a missing file";
}

TEST_F(StateTest, TheFileIsReadOnceAndThenAnsweredFromMemory) {
    const SaveData saved = test::fullSaveData();
    putOnDisk(saved);
    EXPECT_EQ(store().loadSaveData(), saved);
    // With the file gone, a second read would fail and start a new game, so an unchanged answer
    // proves that the record comes from memory.
    std::filesystem::remove(savePath());
    EXPECT_EQ(store().loadSaveData(), saved);
    EXPECT_EQ(store().getCurrentScene(), "Tallowby Store");
    EXPECT_EQ(world.log().count("Reading save game from " + savePath().string()), 1u);
    EXPECT_EQ(writes(), 0u);
}

TEST_F(StateTest, DeleteOnStartStartsAfresh) {
    SaveData saved;
    saved.currentStoryPoint = content.cave.idHash;
    putOnDisk(saved);
    // This must be set before the first access, since the load happens only once and the flag is
    // looked at then.
    store().deleteOnStart = true;
    EXPECT_EQ(store().getStoryPoint(), &content.start);
    // Removing the save goes the same way as a failed read, so the log line has the same beginning
    // and a new game is written afterwards.
    EXPECT_TRUE(world.log().contains("Couldn't read file: Removing save game"));
    EXPECT_EQ(onDisk(), SaveData{});
}

TEST_F(StateTest, StoryPointAndWeaponFallBackForUnknownIds) {
    SaveData saved;
    // Neither id belongs to registered content, so the getters fall back to the starting point and
    // the starting weapon instead of returning null.
    saved.currentStoryPoint = 4242;
    saved.equippedWeapon = "trident";
    putOnDisk(saved);
    EXPECT_EQ(store().getStoryPoint(), &content.start);
    EXPECT_EQ(store().getEquippedWeapon(), &content.sword);

    store().setStoryPoint(content.cave);
    store().setEquippedWeapon(content.bow);
    EXPECT_EQ(store().getStoryPoint(), &content.cave);
    EXPECT_EQ(store().getEquippedWeapon(), &content.bow);
    // No scene has been saved in this record, so the scene is taken from the story point that was
    // just set.
    EXPECT_EQ(store().getCurrentScene(), "Robot Hub") << "the current story point's scene";
    EXPECT_EQ(onDisk().currentStoryPoint, content.cave.idHash);
    EXPECT_EQ(onDisk().equippedWeapon, "bow");
}

TEST_F(StateTest, SettingTheCurrentScene) {
    store().setCurrentScene("Robot Hub");
    // A change of scene moves the old scene to the previous one and then looks for a level that
    // plays the new scene; here that is the forest.
    store().setCurrentScene("Platformer Level");
    EXPECT_EQ(store().getCurrentScene(), "Platformer Level");
    EXPECT_EQ(store().getPreviousScene(), "Robot Hub");
    EXPECT_EQ(store().getLastLevelId(), "forest") << "the first level that plays the scene";

    const std::size_t before = writes();
    // Without the early return the previous scene would become "Platformer Level" as well, and the
    // way back to "Robot Hub" would be lost.
    store().setCurrentScene("Platformer Level");
    EXPECT_EQ(writes(), before) << "the current scene again writes nothing";
    EXPECT_EQ(store().getPreviousScene(), "Robot Hub");

    store().setCurrentScene("Tallowby Store");
    // The last level is replaced only when a level matches, so it outlives visits to scenes that
    // belong to none.
    EXPECT_EQ(store().getLastLevelId(), "forest") << "no level plays that scene";
    EXPECT_EQ(onDisk().previousScene, "Platformer Level");
    EXPECT_EQ(onDisk().currentScene, "Tallowby Store");
}

TEST_F(StateTest, MarkingAStoryPointDoneTwiceReportsOnceAndWritesTwice) {
    // The first load of a new game writes the file, so it has to happen before the count is taken.
    store().loadSaveData();
    const std::size_t before = writes();
    store().setStoryPointDone(&content.cave, true);
    store().setStoryPointDone(&content.cave, true);
    // The second call changes nothing but still writes. The analytics events depend on the change
    // from undone to done, so they are sent once.
    EXPECT_EQ(writes(), before + 2);
    EXPECT_TRUE(store().isStoryPointDone(&content.cave));
    EXPECT_FALSE(store().isStoryPointDone(&content.tower));

    CapturingAnalytics& analytics = world.analytics();
    EXPECT_EQ(analytics.count(CapturingAnalytics::Kind::Design, "StoryPoint:Done:Id:-202"), 1u);
    ASSERT_NE(analytics.findDesign("StoryPoint:Done:Title:Cave"), nullptr);
    EXPECT_EQ(analytics.findDesign("StoryPoint:Done:Title:Cave")->number, 1.0f);
    EXPECT_EQ(analytics.findDesign("StoryPoint:Done:Id:-202")->number, 1.0f);
    const auto* named = analytics.findNamed("storyPointDone");
    ASSERT_NE(named, nullptr);
    // std::get throws if the value is held as another type, so this also checks that the id is
    // sent as an int and the title as a string.
    EXPECT_EQ(std::get<int>(*named->value("id")), -202);
    EXPECT_EQ(std::get<std::string>(*named->value("title")), "Cave");
    EXPECT_EQ(analytics.count(CapturingAnalytics::Kind::Named, "storyPointDone"), 1u);
    // The set of done story points holds each one once, whatever the number of calls.
    EXPECT_EQ(onDisk().storyPointsDone, std::vector<std::int32_t>{-202});
}

TEST_F(StateTest, UndoingTheLastStoryPointLeavesAnEmptyRecord) {
    store().setStoryPointDone(&content.cave, true);
    // Removing the only entry must also empty the list in the file, not just the one in memory.
    store().setStoryPointDone(&content.cave, false);
    EXPECT_TRUE(store().storyPointsDone().empty());
    EXPECT_TRUE(onDisk().storyPointsDone.empty());
    store().setStoryPointDone(&content.tower, false);  // not done: nothing changes, but it writes
    EXPECT_TRUE(onDisk().storyPointsDone.empty());
}

TEST_F(StateTest, EmptyStoryPointsAreReported) {
    EXPECT_FALSE(store().isStoryPointDone(nullptr));
    const std::size_t before = writes();
    store().setStoryPointDone(nullptr, true);
    // A null story point has no id to save, so the call ends with its report and leaves the file
    // alone.
    EXPECT_EQ(writes(), before);
    for (const char* message : {"isStoryPointDone null", "setStoryPointDone null"}) {
        const auto* report = world.analytics().findError(message);
        ASSERT_NE(report, nullptr) << message;
        EXPECT_EQ(report->severity, engine::AnalyticsSeverity::Critical);
    }
}

TEST_F(StateTest, UnregisteredStoryPointsLastOnlyUntilTheNextRun) {
    // In this run the store goes by the story point itself, so it counts as done although the
    // registry doesn't know its id.
    store().setStoryPointDone(&content.unregistered, true);
    store().setStoryPointDone(&content.cave, true);
    EXPECT_TRUE(store().isStoryPointDone(&content.unregistered));
    restart();
    // After the restart only the id from the file is left, and an id that the registry can't
    // resolve is dropped.
    EXPECT_FALSE(store().isStoryPointDone(&content.unregistered));
    EXPECT_TRUE(store().isStoryPointDone(&content.cave));
    // This write builds the list from the resolved story points, so it holds -202 and 303 and no
    // longer the dropped id.
    store().setStoryPointDone(&content.tower, true);
    EXPECT_EQ(onDisk().storyPointsDone, (std::vector<std::int32_t>{-202, 303})) << "the unknown id left the file";
}

TEST_F(StateTest, LevelRecords) {
    // A level without a record gets default values made on the spot: score 0, no list of secrets,
    // and checkpoint -1, which differs from the valid index 0.
    const SaveData::LevelData fresh = store().getLevelData("forest");
    EXPECT_EQ(fresh.levelId, "forest");
    EXPECT_EQ(fresh.highscore, 0);
    EXPECT_EQ(fresh.secretsFound, std::nullopt);
    EXPECT_EQ(fresh.lastCheckpointIndex, -1);
    EXPECT_TRUE(store().levelsData().empty()) << "a fresh record is not stored";

    store().setLevelData({"lake", 10, std::vector<std::int32_t>{1}, 0});
    store().setLevelData({"forest", 20, std::nullopt, 2});
    // The record is found by its level id and overwritten where it stands, so the lake stays ahead
    // of the forest in the file.
    store().setLevelData({"lake", 30, std::vector<std::int32_t>{1, 4}, 3});  // replaced in place
    EXPECT_EQ(store().getLevelData("lake").highscore, 30);
    const std::vector<SaveData::LevelData> expected = {{"lake", 30, std::vector<std::int32_t>{1, 4}, 3},
                                                       {"forest", 20, std::nullopt, 2}};
    EXPECT_EQ(onDisk().levelsData, expected);
    restart();
    EXPECT_EQ(store().getLevelData("forest").lastCheckpointIndex, 2);
    // Records are kept by level id, so one without an id has no place and is refused.
    EXPECT_THROW(store().setLevelData({std::nullopt, 1, std::nullopt, 0}), std::invalid_argument);
}

TEST_F(StateTest, LevelRecordsWithoutIdsOrTwiceForOneLevel) {
    SaveData saved;
    // The record without an id is skipped, and the third overwrites the first because both belong
    // to the forest. That leaves one level with highscore 3.
    saved.levelsData = {{"forest", 1, std::nullopt, 0}, {std::nullopt, 2, std::nullopt, 0}, {"forest", 3, std::nullopt, 5}};
    putOnDisk(saved);
    const GameState::LevelDataMap levels = store().levelsData();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(store().getLevelData("forest").highscore, 3) << "the later record wins";
}

TEST_F(StateTest, SavedValuesAreReplacedInPlace) {
    store().setValue("false", "door");
    store().setValue("7", "count");
    const std::size_t before = writes();
    // Only the value changes: "door" keeps its place before "count" in the file instead of moving
    // to the end.
    store().setValue("true", "door");
    EXPECT_EQ(writes(), before + 1);
    // The key comes first here and the fallback second, the reverse of setValue's value and key.
    // The fallback is returned only for a key that isn't saved, and it may be null.
    EXPECT_EQ(store().getValue("door", "false"), "true");
    EXPECT_EQ(store().getValue("window", "closed"), "closed");
    EXPECT_EQ(store().getValue("window", std::nullopt), std::nullopt);
    const std::vector<SaveData::KeyValue> expected = {{"door", "true"}, {"count", "7"}};
    EXPECT_EQ(onDisk().savedValues, expected);
}

TEST_F(StateTest, LocationsUnlockOnce) {
    EXPECT_FALSE(store().isLocationUnlocked(content.harbour));
    store().setLocationUnlocked(content.harbour);
    const std::size_t before = writes();
    // Unlocking again returns without writing, unlike setStoryPointDone, which writes each time.
    store().setLocationUnlocked(content.harbour);
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(store().isLocationUnlocked(content.harbour));
    EXPECT_EQ(onDisk().unlockedLocations, std::vector<SaveData::locationID>{{"harbour"}});
}

TEST_F(StateTest, RegistryLookups) {
    EXPECT_EQ(store().resourceForID("coin"), &content.coin);
    EXPECT_EQ(store().storyPointForID(-202), &content.cave);
    // Unknown story points, levels and weapons give null, which callers must check; only an
    // unknown resource throws.
    EXPECT_EQ(store().storyPointForID(5), nullptr);
    EXPECT_EQ(store().levelForID("lake"), &content.lake);
    EXPECT_EQ(store().levelForID("moon"), nullptr);
    EXPECT_EQ(store().weaponForID("bow"), &content.bow);
    EXPECT_EQ(store().weaponForID("trident"), nullptr);
    // EXPECT_THROW would check just the type of the exception, so the message is compared in a
    // catch block.
    try {
        store().resourceForID("ruby");
        ADD_FAILURE() << "an unknown resource id must fail";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Unknown resource id: ruby");
    }
}

TEST_F(StateTest, DeletingTheSaveStartsANewGameWithoutOldProgress) {
    // These calls fill the store's and the player's caches. If deleting removed only the file,
    // this progress would come back with the next write.
    store().setStoryPointDone(&content.cave, true);
    store().setLevelData({"forest", 20, std::nullopt, 2});
    player().setInventory(ResourceList{{{&content.gear, 5}}});
    player().setWeaponBought(content.bow, true);
    player().setWeaponUpgrade(content.bow, 3);

    store().deleteSaveGame();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_FALSE(GameState::hasCurrentSaveData());
    // The first question after the deletion loads again, finds no file and begins a new game, so
    // these answers come from an empty record.
    EXPECT_FALSE(store().isStoryPointDone(&content.cave));
    EXPECT_EQ(player().inventory(), ResourceList{});
    EXPECT_FALSE(player().isWeaponBought(content.bow));

    // Each setter of the new game writes only the new game's progress.
    store().setStoryPointDone(&content.tower, true);
    store().setLevelData({"lake", 1, std::nullopt, 0});
    player().setStash(ResourceList{{{&content.coin, 1}}});
    // The sword has no story point, so this adds nothing to the done list, and 303 stays its only
    // entry.
    player().setWeaponUnlocked(content.sword, true);
    player().setWeaponUpgrade(content.sword, 1);
    // Starting from a default record makes the comparison cover every field, so anything left over
    // from the deleted game would show up.
    SaveData expected;
    expected.storyPointsDone = {303};
    expected.levelsData = {{"lake", 1, std::nullopt, 0}};
    expected.playerStash = {{"coin", 1}};
    expected.weaponsUnlocked = {"sword"};
    expected.weaponUpgrades = {{"sword", 1}};
    EXPECT_EQ(onDisk(), expected);
}

TEST_F(StateTest, ARecordAppliedOrWrittenFromOutsideReplacesTheCaches) {
    // Both caches hold old values before the record is exchanged; otherwise the checks below could
    // pass without the caches being refreshed.
    store().setStoryPointDone(&content.cave, true);
    player().setInventory(ResourceList{{{&content.gear, 5}}});

    SaveData other;
    other.storyPointsDone = {303};
    other.playerInventory = {{"coin", 2}};
    // The whole record is replaced, not merged: the cave is gone, the tower is done, and the gears
    // make way for coins.
    store().applySaveData(other);
    EXPECT_FALSE(store().isStoryPointDone(&content.cave));
    EXPECT_TRUE(store().isStoryPointDone(&content.tower));
    EXPECT_EQ(player().inventory(), (ResourceList{{{&content.coin, 2}}}));
    EXPECT_EQ(onDisk().storyPointsDone, std::vector<std::int32_t>{-202}) << "applying writes nothing";

    SaveData third;
    third.playerInventory = {{"gear", 9}};
    // This replaces the record in memory and writes it too. The third record has no story points,
    // so the tower that was applied above is undone again.
    store().writeSaveData(third);
    EXPECT_EQ(onDisk(), third);
    EXPECT_EQ(player().inventory(), (ResourceList{{{&content.gear, 9}}}));
    EXPECT_FALSE(store().isStoryPointDone(&content.tower));
}

TEST_F(StateTest, EveryStoreOfTheProcessSharesOneRecord) {
    // The second store gets the same content as the first, but it has caches of its own over the
    // common record.
    GameState second;
    content.configure(second);
    store().setStoryPointDone(&content.cave, true);
    EXPECT_TRUE(second.isStoryPointDone(&content.cave));
    second.setStoryPointDone(&content.tower, true);
    EXPECT_TRUE(store().isStoryPointDone(&content.tower)) << "the first store's cache follows the shared record";
    // The second store's write contains the cave that the first one marked, so neither overwrites
    // the other's progress with an outdated list.
    EXPECT_EQ(onDisk().storyPointsDone, (std::vector<std::int32_t>{-202, 303}));
    EXPECT_EQ(world.log().count("Reading save game from " + savePath().string()), 1u);
}

TEST_F(StateTest, MissingContentStopsOnlyTheOperation) {
    store().storyStartPoint = nullptr;
    // With no saved story point and no start point to fall back on, the getter returns null rather
    // than throwing.
    EXPECT_EQ(store().getStoryPoint(), nullptr);
    // The scene would have to come from the missing story point, so this operation fails. Once a
    // scene is saved, the getter no longer needs a story point and works again.
    EXPECT_THROW(store().getCurrentScene(), std::invalid_argument);
    store().setCurrentScene("Robot Hub");
    EXPECT_EQ(store().getCurrentScene(), "Robot Hub");
}

}  // namespace
}  // namespace game
