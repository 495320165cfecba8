/*
 * Presents the player's resources and weapons as assets, while the owning GameState's record
 * stores them as ids. Each getter calls the owner's record() first, which may clear the caches
 * here, and then answers from its cache or rebuilds the value from the record. Each list, set or
 * map setter converts the whole value to ids in a copy of the record, saves it through
 * writeFromSetter and then caches what it wrote. The single-weapon setters read the whole set or
 * map, change one entry and store it again.
 */
#include "game/state/game_state_player.h"

#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "game/state/game_state.h"
#include "game/state/resource_type.h"
#include "game/state/weapon.h"

namespace game {
namespace {

std::vector<SaveData::ResourceIDAndCount> savedResources(const ResourceList& list) {
    std::vector<SaveData::ResourceIDAndCount> saved;
    saved.reserve(list.elements.size());
    for (const ResourceAndCount& element : list.elements) {
        // Callers convert before they write, so this throw leaves the record, the file and the
        // caches unchanged.
        if (!element.type) throw std::invalid_argument("GameStatePlayer: a resource list element has no resource type");
        saved.push_back({element.type->id, element.count});
    }
    return saved;
}

std::vector<NullableString> weaponIds(const GameStatePlayer::WeaponSet& weapons) {
    std::vector<NullableString> ids;
    ids.reserve(weapons.size());
    for (const Weapon* weapon : weapons) {
        if (!weapon) throw std::invalid_argument("GameStatePlayer: a weapon set holds an empty weapon");
        ids.emplace_back(weapon->id);
    }
    return ids;
}

}  // namespace

// The owner is kept by reference and must outlive this object; GameState ensures that by owning it
// through `player_`.
GameStatePlayer::GameStatePlayer(GameState& owner) : gameState_(owner) {}

void GameStatePlayer::clearCaches() {
    // The two resource lists are optionals, so an emptied list can be cached as such. The weapon
    // containers use emptiness itself as the sign that nothing is cached. `reportedUnknownIds_` is
    // left alone, so replacing the record does not repeat reports.
    inventoryCache_.reset();
    stashCache_.reset();
    weaponsUnlockedCache_.clear();
    weaponsBoughtCache_.clear();
    weaponUpgradesCache_.clear();
}

ResourceList GameStatePlayer::resources(const std::vector<SaveData::ResourceIDAndCount>& saved) {
    ResourceList list;
    list.elements.reserve(saved.size());
    for (const SaveData::ResourceIDAndCount& entry : saved) {
        const ResourceType* type = nullptr;
        if (entry.resourceID) {
            // The search is done here because GameState::resourceForID throws for an unknown id,
            // which would lose the entire list.
            for (const ResourceType* candidate : gameState_.resourceTypes) {
                if (candidate && candidate->id == *entry.resourceID) {
                    type = candidate;
                    break;
                }
            }
        }
        if (!type) {
            // One unknown kind must not make the whole inventory unreadable on every run.
            const std::string id = entry.resourceID.value_or("null");
            // insert() tells whether the id is new, so each unknown id is reported once per
            // GameStatePlayer, however often the list is rebuilt. A null id is reported as "null".
            if (reportedUnknownIds_.insert(id).second) {
                const std::string message = "Unknown resource id: " + id;
                engine::log::error(message);
                engine::analytics().errorReport(message, engine::AnalyticsSeverity::Error);
            }
            continue;
        }
        // Entries are not merged: two saved entries of one kind stay two elements, in the saved
        // order.
        list.elements.push_back({type, entry.count});
    }
    return list;
}

GameStatePlayer::WeaponSet GameStatePlayer::weaponsFrom(const std::vector<NullableString>& ids) const {
    WeaponSet set;
    for (const NullableString& id : ids) {
        if (!id) continue;
        // Ids that are null or match no registered weapon are left out without a report, unlike
        // unknown resources.
        if (const Weapon* weapon = gameState_.weaponForID(*id)) set.insert(weapon);
    }
    return set;
}

ResourceList GameStatePlayer::inventory() {
    // This call must come before the cache test, since it drops an inventory cached for a record
    // that has since been replaced.
    const SaveData& save = gameState_.record();
    if (inventoryCache_) return *inventoryCache_;
    return resources(save.playerInventory);
}

void GameStatePlayer::setInventory(ResourceList list) {
    SaveData save = gameState_.record();
    save.playerInventory = savedResources(list);
    gameState_.writeFromSetter(std::move(save));
    inventoryCache_ = std::move(list);
}

ResourceList GameStatePlayer::stash() {
    const SaveData& save = gameState_.record();
    if (stashCache_) return *stashCache_;
    return resources(save.playerStash);
}

void GameStatePlayer::setStash(ResourceList list) {
    SaveData save = gameState_.record();
    save.playerStash = savedResources(list);
    gameState_.writeFromSetter(std::move(save));
    stashCache_ = std::move(list);
}

// Both lists change in one write. Calling setInventory() and setStash() in turn would write twice,
// and a stop between the two would leave the stash counted in both places.
void GameStatePlayer::transferStashToInventory() {
    ResourceList merged = inventory();
    merged.addResources(stash());
    SaveData save = gameState_.record();
    save.playerInventory = savedResources(merged);
    save.playerStash.clear();
    gameState_.writeFromSetter(std::move(save));
    inventoryCache_ = std::move(merged);
    // Caching an empty list, rather than resetting, lets stash() answer from memory.
    stashCache_ = ResourceList::emptyList();
}

// The set holds addresses, so `weapon` must be the registered asset; a copy with the same id is
// not found.
bool GameStatePlayer::isWeaponUnlocked(const Weapon& weapon) { return weaponsUnlocked().contains(&weapon); }

bool GameStatePlayer::isWeaponBought(const Weapon& weapon) { return weaponsBought().contains(&weapon); }

void GameStatePlayer::setWeaponUnlocked(const Weapon& weapon, bool unlocked) {
    WeaponSet set = weaponsUnlocked();
    if (unlocked) {
        set.insert(&weapon);
    } else {
        set.erase(&weapon);
    }
    setWeaponsUnlocked(std::move(set));
    // This is a second, separate write, after the weapon set has been stored. Locking a weapon
    // also marks its story point not done. With a null `unlockedStoryPoint` the call only sends
    // its error report, and the weapon change stands.
    gameState_.setStoryPointDone(weapon.unlockedStoryPoint, unlocked);
}

// Buying is independent of unlocking: neither the unlocked set nor a story point is consulted or
// changed.
void GameStatePlayer::setWeaponBought(const Weapon& weapon, bool bought) {
    WeaponSet set = weaponsBought();
    if (bought) {
        set.insert(&weapon);
    } else {
        set.erase(&weapon);
    }
    setWeaponsBought(std::move(set));
}

std::int32_t GameStatePlayer::getWeaponUpgrade(const Weapon& weapon) {
    const WeaponUpgradeMap upgrades = weaponUpgrades();
    const std::int32_t* level = upgrades.find(&weapon);
    // `level` points into the local map, so the number is copied out before the map is destroyed.
    // A weapon without an entry counts as level 0.
    return level ? *level : 0;
}

void GameStatePlayer::setWeaponUpgrade(const Weapon& weapon, std::int32_t upgradeLevel) {
    WeaponUpgradeMap upgrades = weaponUpgrades();
    // The level is stored as given, with no range check, and replaces an earlier one.
    upgrades.set(&weapon, upgradeLevel);
    setWeaponUpgrades(std::move(upgrades));
}

GameStatePlayer::WeaponSet GameStatePlayer::weaponsUnlocked() {
    const SaveData& save = gameState_.record();
    if (!weaponsUnlockedCache_.empty()) return weaponsUnlockedCache_;
    return weaponsFrom(save.weaponsUnlocked);
}

GameStatePlayer::WeaponSet GameStatePlayer::weaponsBought() {
    const SaveData& save = gameState_.record();
    if (!weaponsBoughtCache_.empty()) return weaponsBoughtCache_;
    return weaponsFrom(save.weaponsBought);
}

GameStatePlayer::WeaponUpgradeMap GameStatePlayer::weaponUpgrades() {
    const SaveData& save = gameState_.record();
    if (!weaponUpgradesCache_.empty()) return weaponUpgradesCache_;
    WeaponUpgradeMap upgrades;
    for (const SaveData::WeaponIDAndUpgrade& entry : save.weaponUpgrades) {
        if (!entry.weaponID) continue;
        // If the record lists a weapon twice, the later entry's level wins: levels 1 and then 3
        // give 3.
        if (const Weapon* weapon = gameState_.weaponForID(*entry.weaponID)) upgrades.set(weapon, entry.upgradeLevel);
    }
    return upgrades;
}

void GameStatePlayer::setWeaponsUnlocked(WeaponSet weapons) {
    SaveData save = gameState_.record();
    save.weaponsUnlocked = weaponIds(weapons);
    gameState_.writeFromSetter(std::move(save));
    weaponsUnlockedCache_ = std::move(weapons);
}

void GameStatePlayer::setWeaponsBought(WeaponSet weapons) {
    SaveData save = gameState_.record();
    save.weaponsBought = weaponIds(weapons);
    gameState_.writeFromSetter(std::move(save));
    weaponsBoughtCache_ = std::move(weapons);
}

void GameStatePlayer::setWeaponUpgrades(WeaponUpgradeMap upgrades) {
    SaveData save = gameState_.record();
    save.weaponUpgrades.clear();
    for (const auto& [weapon, level] : upgrades) {
        // Thrown before writeFromSetter, so a map with a null weapon changes nothing outside the
        // local copy.
        if (!weapon) throw std::invalid_argument("GameStatePlayer: a weapon upgrade map holds an empty weapon");
        save.weaponUpgrades.push_back({weapon->id, level});
    }
    gameState_.writeFromSetter(std::move(save));
    // The cache is filled after the write because writeFromSetter may clear the caches first; the
    // map is also still needed for the loop above.
    weaponUpgradesCache_ = std::move(upgrades);
}

}  // namespace game
