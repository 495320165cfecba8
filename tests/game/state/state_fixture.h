/*
 * Supplies a small set of linked content, raw file helpers and a fixture that joins them to a
 * GameState. Content holds the objects by value and gives the store their addresses, while the
 * fixture points the static data folder at its temporary one. A test acts through the store or the
 * player and then decodes the file on its own to see what was saved. It can also plant a file
 * first, or restart to make a new store read it.
 */
#pragma once
// A progress store over a small set of content, saving into a fresh temporary folder, with the
// log and analytics captured. Each test starts with no shared record and leaves none behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/level_info.h"
#include "game/state/location.h"
#include "game/state/resource_type.h"
#include "game/state/save_data_codec.h"
#include "game/state/story_point.h"
#include "game/state/weapon.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace game::test {

// The store keeps pointers into this object, and some members point at others: bow at tower,
// forest at cave. A copy would still point into the original, so configure a store from the one
// instance that outlives it.
struct Content {
    StoryPoint start, cave, tower, unregistered;
    Weapon sword, bow;
    ResourceType gear, coin, imagination;
    LevelInfo forest, lake;
    Location harbour;

    Content() {
        start.idHash = 101;
        start.title = "Awake";
        start.loadSceneName = "Tam's Room";
        // Ids are signed, and a negative one is among the registered points on purpose.
        cave.idHash = -202;
        cave.title = "Cave";
        cave.loadSceneName = "Robot Hub";
        tower.idHash = 303;
        tower.title = "Tower";
        unregistered.idHash = 999;
        unregistered.title = "Lost";
        sword.id = "sword";
        sword.weaponName = "Sword";
        bow.id = "bow";
        bow.weaponName = "Bow";
        bow.unlockedStoryPoint = &tower;
        gear.id = "gear";
        gear.typeName = "Gear";
        coin.id = "coin";
        coin.typeName = "Coin";
        imagination.id = "imagination";
        imagination.typeName = "Imagination";
        imagination.isEthereal = true;
        forest.levelId = "forest";
        forest.sceneName = "Platformer Level";
        forest.storyPoint = &cave;
        lake.levelId = "lake";
        lake.sceneName = "Platformer Level";  // a second level of the same scene: the first one counts
        harbour.locationID = "harbour";
    }

    // The unregistered story point and the harbour are left out of these lists, so a test can use
    // content that the store does not name.
    void configure(GameState& state) const {
        state.storyPoints = {&start, &cave, &tower};
        state.weapons = {&sword, &bow};
        state.resourceTypes = {&gear, &coin, &imagination};
        state.levels = {&forest, &lake};
        state.storyStartPoint = &start;
        state.startWeapon = &sword;
    }
};

// A file that is missing or can't be opened gives an empty vector, not an error; the caller
// notices it only when the bytes are compared or decoded.
inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Opening the stream empties a file that is already there, so no old tail is left behind shorter
// data. The folder must exist.
inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class StateTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder and the content exist here, and
    // so does the store. The data folder is therefore set before a test uses the store, but after
    // the store's construction.
    StateTest() {
        GameState::dropCurrentSaveData();
        GameState::setDataFolder(folder.path());
        content.configure(*state_);
    }
    // This body runs before the members are destroyed, so the static data folder is reset while
    // the temporary folder still exists.
    ~StateTest() override {
        GameState::dropCurrentSaveData();
        GameState::setDataFolder(std::nullopt);
    }

    std::filesystem::path savePath() const { return folder.path() / "kestrel.save"; }
    // The record the file holds now, read without the store.
    SaveData onDisk() const {
        // A record that can't be decoded fails the test and comes back as a default SaveData, so
        // the caller's own comparison can still run. The message is asked for only when decoding
        // failed.
        const DecodeResult<SaveData> decoded = decodeSaveData(readBytes(savePath()));
        EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().message);
        return decoded.ok() ? decoded.value() : SaveData{};
    }
    void putOnDisk(const SaveData& save) const { writeBytes(savePath(), encodeSaveData(save)); }
    // A later run of the game: the record is read from the file again by a fresh store.
    void restart() {
        // The record is shared through static state, so a new store alone would not make the file
        // be read again. References taken earlier from store() or player() dangle after the next
        // line.
        GameState::dropCurrentSaveData();
        state_ = std::make_unique<GameState>();
        content.configure(*state_);
    }
    GameState& store() { return *state_; }
    GameStatePlayer& player() { return state_->player(); }
    // Writes are counted by their log message, so a change to that wording must be made here too.
    std::size_t writes() { return world.log().count("Writing save data"); }

    platform_test::TempFolder folder;
    testing_support::TestWorld world;
    Content content;

private:
    // Declared last and so destroyed first, while the content it points to is still alive.
    std::unique_ptr<GameState> state_ = std::make_unique<GameState>();
};

}  // namespace game::test
