/*
 * Builds random save records from a seeded generator. next() fills the fields one after another,
 * and its helpers draw texts, numbers and lists from one shared generator. The record therefore
 * depends on the seed and on the order of all draws before it, so reordering the fields changes
 * what a seed produces.
 */
#pragma once
// Random save records for property tests.
#include <random>
#include <string>
#include <vector>

#include "game/state/save_data.h"

namespace game::test {

// Records of every shape: texts from a small pool, so that they repeat (also one after the
// other), nulls, empty and long arrays, null runs of every length, text that is not UTF-8.
class RandomRecords {
public:
    explicit RandomRecords(unsigned seed) : random_(seed) {}

    SaveData next() {
        SaveData save;
        save.playerInventory = list<SaveData::ResourceIDAndCount>([&] { return SaveData::ResourceIDAndCount{text(), number()}; });
        save.playerStash = list<SaveData::ResourceIDAndCount>([&] { return SaveData::ResourceIDAndCount{text(), number()}; });
        // Left null in about half of the records, so that a missing list occurs as well as an
        // empty one.
        if (chance(2)) save.playerEquipmentItems = strings();
        save.currentStoryPoint = number();
        save.storyPointsDone = list<std::int32_t>([&] { return number(); });
        save.levelsData = list<SaveData::LevelData>([&] {
            SaveData::LevelData level{text(), number(), std::nullopt, number()};
            if (!chance(4)) level.secretsFound = list<std::int32_t>([&] { return number(); });
            return level;
        });
        save.equippedWeapon = text();
        save.weaponsUnlocked = strings();
        save.weaponsBought = strings();
        save.weaponUpgrades = list<SaveData::WeaponIDAndUpgrade>([&] { return SaveData::WeaponIDAndUpgrade{text(), number()}; });
        save.currentScene = text();
        save.previousScene = text();
        save.lastLevelId = text();
        save.unlockedLocations = list<SaveData::locationID>([&] { return SaveData::locationID{text()}; });
        save.savedValues = list<SaveData::KeyValue>([&] { return SaveData::KeyValue{text(), text()}; });
        return save;
    }

private:
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    // Gives one of seven values from -3000009 to 3000009, so numbers repeat often.
    std::int32_t number() { return std::uniform_int_distribution<std::int32_t>(-3, 3)(random_) * 1'000'003; }

    NullableString text() {
        static const std::vector<std::string> pool = {"", "a", "gear", "Robot Hub", "caf\xC3\xA9", "bad\xFF", std::string(300, 'x')};
        if (chance(5)) return std::nullopt;
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random_)];
    }

    std::vector<NullableString> strings() {
        std::vector<NullableString> result = list<NullableString>([&] { return text(); });
        // Puts 255 or 300 nulls into the middle of the list, lengths just within and beyond what
        // one byte can count.
        if (chance(6)) result.insert(result.begin() + static_cast<std::ptrdiff_t>(result.size() / 2),
                                     chance(2) ? 255 : 300, std::nullopt);
        return result;
    }

    template <typename T, typename Make>
    std::vector<T> list(Make make) {
        // A third of the lists are empty for certain; the others have 0 to 6 elements, so 1/3 +
        // 2/3 * 1/7 = 3/7 are empty in total.
        std::vector<T> result(std::uniform_int_distribution<std::size_t>(0, chance(3) ? 0 : 6)(random_));
        for (T& element : result) element = make();
        return result;
    }

    std::mt19937 random_;
};

}  // namespace game::test
