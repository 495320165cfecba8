#pragma once
// The persisted progress record. Members are in file order; a default-constructed SaveData is
// the new-game record.
//
// Every string of the file may be null, so strings are NullableString: a null id reads as an
// unknown id to the game, and a null scene as "no scene stored". Of the arrays, only
// `playerEquipmentItems` and `LevelData::secretsFound` keep null apart from empty, because the
// game carries them through or tells the two apart. Anywhere else, when reading a file:
// - a null array or list loads as empty (and is written back as an empty one);
// - a null element of an array of records is skipped;
// - a null element of a string array stays null.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

using NullableString = std::optional<std::string>;

struct SaveData {
    struct ResourceIDAndCount {
        NullableString resourceID;
        std::int32_t count = 0;
        bool operator==(const ResourceIDAndCount&) const = default;
    };

    struct LevelData {
        NullableString levelId;
        std::int32_t highscore = 0;                             // most imagination in one completion
        std::optional<std::vector<std::int32_t>> secretsFound;  // indexes of the secrets found
        std::int32_t lastCheckpointIndex = -1;                  // -1: none reached
        bool operator==(const LevelData&) const = default;
    };

    struct locationID {
        NullableString ID;
        bool operator==(const locationID&) const = default;
    };

    struct WeaponIDAndUpgrade {
        NullableString weaponID;
        std::int32_t upgradeLevel = 0;
        bool operator==(const WeaponIDAndUpgrade&) const = default;
    };

    struct KeyValue {
        NullableString key;
        NullableString value;
        bool operator==(const KeyValue&) const = default;
    };

    std::vector<ResourceIDAndCount> playerInventory;
    std::vector<ResourceIDAndCount> playerStash;
    std::optional<std::vector<NullableString>> playerEquipmentItems;  // carried through unchanged
    std::int32_t currentStoryPoint = 0;                               // idHash; 0: none
    std::vector<std::int32_t> storyPointsDone;
    std::vector<LevelData> levelsData;
    NullableString equippedWeapon = std::string();  // empty: none
    std::vector<NullableString> weaponsUnlocked;
    std::vector<NullableString> weaponsBought;
    std::vector<WeaponIDAndUpgrade> weaponUpgrades;
    NullableString currentScene;
    NullableString previousScene;
    NullableString lastLevelId;
    std::vector<locationID> unlockedLocations;
    std::vector<KeyValue> savedValues;

    bool operator==(const SaveData&) const = default;
};

}  // namespace game
