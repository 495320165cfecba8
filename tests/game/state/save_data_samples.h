/*
 * Prints a SaveData as one line of text and supplies a sample record that fills its members with
 * awkward values. When a comparison of two records fails, GoogleTest finds PrintTo through the
 * namespace of SaveData and calls it, so it has to stay in that namespace. PrintTo walks the
 * members in a fixed order and hands strings to printText and arrays to printList, which keep
 * null, empty and filled values apart. A member that is added to SaveData but not printed here
 * would make two different records look the same in a failure.
 */
#pragma once
// Records shared by the save file tests, and readable printing of SaveData in failures.
#include <ostream>
#include <string>

#include "game/state/save_data.h"

namespace game {

// A string gets quotes and a null does not, so null, the empty string and the text "null" all
// print differently. Quotes inside the text are not escaped.
inline void printText(const NullableString& value, std::ostream* os) {
    if (value) {
        *os << '"' << *value << '"';
    } else {
        *os << "null";
    }
}

// Writes the brackets and commas, while the callback writes the element to the stream it has
// captured. An empty list prints as [].
template <class T, class F>
void printList(const std::vector<T>& values, std::ostream* os, F each) {
    *os << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The separator goes before every element except the first, so 5 and -6 print as [5, -6].
        if (i) *os << ", ";
        each(values[i]);
    }
    *os << ']';
}

inline void PrintTo(const SaveData& save, std::ostream* os) {
    const auto text = [os](const NullableString& v) { printText(v, os); };
    const auto number = [os](std::int32_t v) { *os << v; };
    const auto resource = [&](const SaveData::ResourceIDAndCount& r) {
        *os << '{';
        text(r.resourceID);
        *os << ' ' << r.count << '}';
    };
    *os << "{playerInventory ";
    printList(save.playerInventory, os, resource);
    *os << " playerStash ";
    printList(save.playerStash, os, resource);
    *os << " playerEquipmentItems ";
    // This array may itself be null, which is a different value from an empty one, so the two must
    // not print alike.
    if (save.playerEquipmentItems)
        printList(*save.playerEquipmentItems, os, text);
    else
        *os << "null";
    *os << " currentStoryPoint " << save.currentStoryPoint << " storyPointsDone ";
    printList(save.storyPointsDone, os, number);
    *os << " levelsData ";
    printList(save.levelsData, os, [&](const SaveData::LevelData& l) {
        *os << '{';
        text(l.levelId);
        *os << ' ' << l.highscore << ' ';
        if (l.secretsFound)
            printList(*l.secretsFound, os, number);
        else
            *os << "null";
        *os << ' ' << l.lastCheckpointIndex << '}';
    });
    *os << " equippedWeapon ";
    text(save.equippedWeapon);
    *os << " weaponsUnlocked ";
    printList(save.weaponsUnlocked, os, text);
    *os << " weaponsBought ";
    printList(save.weaponsBought, os, text);
    *os << " weaponUpgrades ";
    printList(save.weaponUpgrades, os, [&](const SaveData::WeaponIDAndUpgrade& w) {
        *os << '{';
        text(w.weaponID);
        *os << ' ' << w.upgradeLevel << '}';
    });
    *os << " currentScene ";
    text(save.currentScene);
    *os << " previousScene ";
    text(save.previousScene);
    *os << " lastLevelId ";
    text(save.lastLevelId);
    *os << " unlockedLocations ";
    printList(save.unlockedLocations, os, [&](const SaveData::locationID& l) { text(l.ID); });
    *os << " savedValues ";
    printList(save.savedValues, os, [&](const SaveData::KeyValue& kv) {
        *os << '{';
        text(kv.key);
        *os << ' ';
        text(kv.value);
        *os << '}';
    });
    *os << '}';
}

namespace test {

// Every member set, with nulls where the record can hold them, text outside ASCII, and strings
// long enough for two- and three-byte length prefixes.
inline SaveData fullSaveData() {
    SaveData save;
    save.playerInventory = {{"gear", 12}, {"coin", 0}, {std::nullopt, -3}};
    save.playerStash = {{"shard", 7}};
    save.playerEquipmentItems = std::vector<NullableString>{"helmet", std::nullopt, std::nullopt, "boots"};
    save.currentStoryPoint = -1'934'567'123;
    // The lowest Int32 is written as a subtraction because 2'147'483'648 does not fit an int, and
    // the minus sign is applied after the literal is read.
    save.storyPointsDone = {5, -6, 2'147'483'647, -2'147'483'647 - 1};
    // The three levels cover a filled, a null and an empty secretsFound.
    save.levelsData = {
        {"forest", 140, std::vector<std::int32_t>{0, 3, 4}, 2},
        {"cave", 0, std::nullopt, -1},
        {"tower", 9, std::vector<std::int32_t>{}, 0},
    };
    save.equippedWeapon = "slingshot";
    save.weaponsUnlocked = {"slingshot", "hammer", std::nullopt};
    save.weaponsBought = {"slingshot"};
    save.weaponUpgrades = {{"slingshot", 2}, {"hammer", 1}};
    save.currentScene = "Tallowby Store";
    save.previousScene = "Tam\xE2\x80\x99s Room \xF0\x9F\x90\xA6 caf\xC3\xA9";
    save.lastLevelId = std::nullopt;
    // The literal is split because a hex escape takes in every hex digit that follows, and the "b"
    // of "bot" is one.
    save.unlockedLocations = {{"harbour"},
                              {"R\xC3\xB6"
                               "bot Hub"}};
    // The note is 200 + 3 = 203 bytes, past the 127 that fit a one-byte length, and the journal's
    // 20,000 is past the 16,383 that fit two. Tests shorten the journal by its index, 2, so the
    // order matters.
    save.savedValues = {
        {"door", "open"},
        {"note", std::string(200, 'n') + "\xE2\x9C\x93"},
        {"journal", std::string(20'000, 'j')},
        {"empty", ""},
        {std::nullopt, std::nullopt},
    };
    return save;
}

}  // namespace test
}  // namespace game
