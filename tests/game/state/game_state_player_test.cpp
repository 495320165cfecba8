// The player's belongings in the progress store: inventory, stash and weapons.
#include "game/state/game_state_player.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/state/state_fixture.h"

namespace game {
namespace {

using engine::CapturingAnalytics;
using test::StateTest;

// In memory a list points at content objects, while the file holds their ids. Entries with a count
// of 0 are kept on both sides, and the order is kept as well.
TEST_F(StateTest, InventoryAndStashGoToTheFileAsIdsAndCounts) {
    EXPECT_EQ(player().inventory(), ResourceList{});
    player().setInventory(ResourceList{{{&content.coin, 3}, {&content.gear, 0}}});
    player().setStash(ResourceList{{{&content.imagination, 0}, {&content.gear, 2}}});
    EXPECT_EQ(onDisk().playerInventory, (std::vector<SaveData::ResourceIDAndCount>{{"coin", 3}, {"gear", 0}}));
    EXPECT_EQ(onDisk().playerStash, (std::vector<SaveData::ResourceIDAndCount>{{"imagination", 0}, {"gear", 2}}));

    restart();
    // After the restart the ids have to resolve to the same content objects, because the lists are
    // compared by pointer and count.
    EXPECT_EQ(player().inventory(), (ResourceList{{{&content.coin, 3}, {&content.gear, 0}}}));
    EXPECT_EQ(player().stash(), (ResourceList{{{&content.imagination, 0}, {&content.gear, 2}}}));
    // A null resource has no id to write. The throw must come before the stored list is touched,
    // so the two entries from above are still in the file.
    EXPECT_THROW(player().setInventory(ResourceList{{{nullptr, 1}}}), std::invalid_argument);
    EXPECT_EQ(onDisk().playerInventory.size(), 2u) << "a list that can't be written changes nothing";
}

TEST_F(StateTest, AChangedListLastsOnlyWhenHandedBack) {
    player().setInventory(ResourceList{{{&content.coin, 3}}});
    // This is a copy, so removing coins from it has no effect on the player until setInventory
    // hands it back.
    ResourceList handedOut = player().inventory();
    handedOut.removeResource(&content.coin, 3);
    EXPECT_EQ(player().inventory().countResource(&content.coin), 3) << "copies share nothing";
    player().setInventory(handedOut);
    EXPECT_EQ(player().inventory().countResource(&content.coin), 0);
    // Removing all 3 coins leaves an entry with count 0 rather than dropping the entry.
    EXPECT_EQ(onDisk().playerInventory, (std::vector<SaveData::ResourceIDAndCount>{{"coin", 0}}));
}

TEST_F(StateTest, UnknownResourceIdsAreDroppedAndReportedOnce) {
    SaveData saved;
    // The unusable entries, one with an unknown id and one with no id, sit between good ones,
    // which must keep their counts and their order.
    saved.playerInventory = {{"gear", 4}, {"ruby", 7}, {std::nullopt, 1}, {"coin", 2}};
    putOnDisk(saved);
    EXPECT_EQ(player().inventory(), (ResourceList{{{&content.gear, 4}, {&content.coin, 2}}}));
    EXPECT_EQ(player().inventory().elements.size(), 2u);
    const auto* report = world.analytics().findError("Unknown resource id: ruby");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->severity, engine::AnalyticsSeverity::Error);
    // The inventory has been asked for twice by now, yet there is one report: the saved ids aren't
    // resolved again on each call.
    EXPECT_EQ(world.analytics().count(CapturingAnalytics::Kind::Error, "Unknown resource id: ruby"), 1u);
    EXPECT_NE(world.analytics().findError("Unknown resource id: null"), nullptr);
    EXPECT_TRUE(world.log().contains("Unknown resource id: ruby"));

    // The next write of the inventory leaves the unknown kind out for good.
    ResourceList inventory = player().inventory();
    inventory.addResource(&content.gear, 1);
    // What gets written is the resolved list, 4 + 1 gears and 2 coins, so the dropped entries
    // disappear from the file here and not when it is read.
    player().setInventory(inventory);
    EXPECT_EQ(onDisk().playerInventory, (std::vector<SaveData::ResourceIDAndCount>{{"gear", 5}, {"coin", 2}}));
    restart();
    // The earlier reports would otherwise still be in the records and hide whether this read adds
    // new ones.
    world.analytics().clear();
    EXPECT_EQ(player().inventory().countResource(&content.gear), 5);
    EXPECT_TRUE(world.analytics().records().empty());
}

TEST_F(StateTest, TransferringTheStashIsOneWrite) {
    player().setInventory(ResourceList{{{&content.coin, 3}}});
    player().setStash(ResourceList{{{&content.gear, 2}, {&content.coin, 1}}});
    // Counted after both setters, so the difference covers the transfer alone. With a single write
    // the file can't show the resources in both lists or in neither. Coins merge to 3 + 1 = 4, and
    // the gears join as a new entry behind them.
    const std::size_t before = writes();
    player().transferStashToInventory();
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(player().inventory(), (ResourceList{{{&content.coin, 4}, {&content.gear, 2}}}));
    EXPECT_EQ(player().stash(), ResourceList{});
    const SaveData disk = onDisk();
    EXPECT_EQ(disk.playerInventory, (std::vector<SaveData::ResourceIDAndCount>{{"coin", 4}, {"gear", 2}}));
    EXPECT_TRUE(disk.playerStash.empty());
}

TEST_F(StateTest, WeaponsBoughtUnlockedAndUpgraded) {
    EXPECT_FALSE(player().isWeaponBought(content.bow));
    player().setWeaponBought(content.bow, true);
    player().setWeaponBought(content.sword, true);
    // Setting false takes the bow's id out again, so only the sword is left in the file.
    player().setWeaponBought(content.bow, false);
    EXPECT_TRUE(player().isWeaponBought(content.sword));
    EXPECT_FALSE(player().isWeaponBought(content.bow));

    // A weapon without an upgrade record counts as level 0.
    EXPECT_EQ(player().getWeaponUpgrade(content.bow), 0);
    player().setWeaponUpgrade(content.bow, 2);
    player().setWeaponUpgrade(content.sword, 1);
    // The second value for the bow replaces its record; the file below has one entry for each
    // weapon.
    player().setWeaponUpgrade(content.bow, 3);
    EXPECT_EQ(player().getWeaponUpgrade(content.bow), 3);

    restart();
    EXPECT_TRUE(player().isWeaponBought(content.sword));
    EXPECT_EQ(player().getWeaponUpgrade(content.bow), 3);
    const SaveData disk = onDisk();
    EXPECT_EQ(disk.weaponsBought, std::vector<NullableString>{"sword"});
    EXPECT_EQ(disk.weaponUpgrades, (std::vector<SaveData::WeaponIDAndUpgrade>{{"bow", 3}, {"sword", 1}}));
}

TEST_F(StateTest, UnlockingAWeaponMarksItsStoryPoint) {
    // Loading first gets the new game's own write out of the way, so it isn't counted below.
    store().loadSaveData();
    const std::size_t before = writes();
    player().setWeaponUnlocked(content.bow, true);
    // One write saves the weapon and the other its story point, which for the bow is the tower.
    EXPECT_EQ(writes(), before + 2);
    EXPECT_TRUE(player().isWeaponUnlocked(content.bow));
    EXPECT_TRUE(store().isStoryPointDone(&content.tower));
    EXPECT_NE(world.analytics().findDesign("StoryPoint:Done:Title:Tower"), nullptr);

    player().setWeaponUnlocked(content.bow, false);
    EXPECT_FALSE(store().isStoryPointDone(&content.tower));

    // The null story point is reported, but the weapon itself is still unlocked and saved.
    player().setWeaponUnlocked(content.sword, true);  // no story point: only the report
    EXPECT_NE(world.analytics().findError("setStoryPointDone null"), nullptr);
    EXPECT_EQ(onDisk().weaponsUnlocked, std::vector<NullableString>{"sword"});
}

TEST_F(StateTest, UnknownWeaponIdsAreDroppedSilently) {
    SaveData saved;
    // Unlike resources, weapon ids that match nothing, or are null, are left out without any
    // report.
    saved.weaponsUnlocked = {"trident", std::nullopt, "bow"};
    saved.weaponUpgrades = {{"trident", 4}, {std::nullopt, 1}, {"bow", 2}};
    putOnDisk(saved);
    EXPECT_EQ(player().weaponsUnlocked(), GameStatePlayer::WeaponSet{&content.bow});
    EXPECT_EQ(player().getWeaponUpgrade(content.bow), 2);
    EXPECT_EQ(player().weaponUpgrades().size(), 1u);
    EXPECT_TRUE(world.analytics().records().empty());
}

}  // namespace
}  // namespace game
