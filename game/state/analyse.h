#pragma once
// Analyse: the game's analytics events, sent to engine::analytics(). Numbers are appended to
// event names in plain decimal.
#include <cstdint>
#include <string_view>

namespace game {

struct StoryPoint;
struct Weapon;

struct Analyse {
    // "StoryPoint:Done:Id:<idHash>" and "StoryPoint:Done:Title:<title>", each with number 1, and
    // on the engine channel "storyPointDone" with "id" and "title".
    static void setStoryPointDone(const StoryPoint& storyPoint);
    // "Scene:Started:<sceneName>".
    static void startedScene(std::string_view sceneName);
    // "Weapon:Bought:", "Weapon:Equipped:", "Weapon:Used:" + weaponName.
    static void boughtWeapon(const Weapon& weapon);
    static void equippedWeapon(const Weapon& weapon);
    static void usedWeapon(const Weapon& weapon);
    // "Weapon:Upgraded:<weaponName>" with number `upgradeNumber`.
    static void upgradedWeapon(const Weapon& weapon, std::int32_t upgradeNumber);
    // "Secret:Found:<levelName> - <secretId>".
    static void foundSecret(std::string_view levelName, std::int32_t secretId);
    // "Player:Death:<levelName>".
    static void playerDeath(std::string_view levelName);
    // "Level:Completed:Deaths:<levelName>" with number `deathsNo`, then
    // "Level:Completed:Imagination:<levelName>" with number `collectedImagination`.
    static void levelCompleted(std::string_view levelName, std::int32_t deathsNo, std::int32_t collectedImagination);
};

}  // namespace game
