#pragma once
// GameStatePlayer: the half of the progress store that deals with the player's belongings:
// the permanent inventory, the stash (resources carried between levels) and the weapons.
//
// Lists and sets are handed out as copies: a change lasts once it is handed back through its
// setter, which writes the file.
//
// A resource id in the file that no registered kind has is dropped when the inventory or stash
// is read (with the error report "Unknown resource id: <id>", once per id and run), like unknown
// story points and weapons; it leaves the file at the next write of that list.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/state/ordered_map.h"
#include "game/state/ordered_set.h"
#include "game/state/resource_list.h"
#include "game/state/save_data.h"

namespace game {

class GameState;
struct Weapon;

class GameStatePlayer {
public:
    using WeaponSet = OrderedSet<const Weapon*>;
    using WeaponUpgradeMap = OrderedMap<const Weapon*, std::int32_t>;

    explicit GameStatePlayer(GameState& owner);

    GameState& gameState() const { return gameState_; }

    // The cached list when there is one, else the list built from the record (not cached).
    ResourceList inventory();
    // Writes the list as (id, count) pairs in order; it becomes the cache. Throws
    // std::invalid_argument, writing nothing, for an element without a kind.
    void setInventory(ResourceList list);
    ResourceList stash();
    void setStash(ResourceList list);
    // Adds the stash to the inventory and empties the stash, in one write (a crash cannot leave
    // the stash counted twice).
    void transferStashToInventory();

    bool isWeaponUnlocked(const Weapon& weapon);
    bool isWeaponBought(const Weapon& weapon);
    // Adds or removes, writes, then marks the weapon's unlockedStoryPoint done or not on the
    // owner (a second write, or the owner's error report when the weapon has none).
    void setWeaponUnlocked(const Weapon& weapon, bool unlocked);
    void setWeaponBought(const Weapon& weapon, bool bought);
    // 0 when the weapon has no upgrade recorded.
    std::int32_t getWeaponUpgrade(const Weapon& weapon);
    void setWeaponUpgrade(const Weapon& weapon, std::int32_t upgradeLevel);

    // The cached value while non-empty, else built from the record (unknown ids dropped).
    WeaponSet weaponsUnlocked();
    WeaponSet weaponsBought();
    WeaponUpgradeMap weaponUpgrades();
    // Write the ids in order; the value becomes the cache.
    void setWeaponsUnlocked(WeaponSet weapons);
    void setWeaponsBought(WeaponSet weapons);
    void setWeaponUpgrades(WeaponUpgradeMap upgrades);

private:
    friend class GameState;

    ResourceList resources(const std::vector<SaveData::ResourceIDAndCount>& saved);
    WeaponSet weaponsFrom(const std::vector<NullableString>& ids) const;
    void clearCaches();

    GameState& gameState_;
    std::optional<ResourceList> inventoryCache_;
    std::optional<ResourceList> stashCache_;
    WeaponSet weaponsUnlockedCache_;    // trusted only while non-empty
    WeaponSet weaponsBoughtCache_;      // trusted only while non-empty
    WeaponUpgradeMap weaponUpgradesCache_;  // trusted only while non-empty
    std::set<std::string> reportedUnknownIds_;
};

}  // namespace game
