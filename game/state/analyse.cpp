/*
 * Turns game events into calls on the engine's analytics sink. Each method joins a fixed,
 * colon-separated prefix with the part that varies, such as a title, weapon or level name, and
 * sends the result at once. No state is kept here, so the methods can be called in any order.
 */
#include "game/state/analyse.h"

#include <string>

#include "engine/platform/analytics.h"
#include "game/state/story_point.h"
#include "game/state/weapon.h"

namespace game {
namespace {

std::string join(std::string_view prefix, std::string_view suffix) {
    std::string name(prefix);
    name += suffix;
    return name;
}

}  // namespace

void Analyse::setStoryPointDone(const StoryPoint& storyPoint) {
    engine::AnalyticsSink& sink = engine::analytics();
    sink.designEvent(join("StoryPoint:Done:Id:", std::to_string(storyPoint.idHash)), 1.0f);
    sink.designEvent(join("StoryPoint:Done:Title:", storyPoint.title), 1.0f);
    // The same facts go out once more as named fields, with the id as its own value and not as
    // text inside the event name.
    sink.namedEvent("storyPointDone", {{"id", storyPoint.idHash}, {"title", storyPoint.title}});
}

void Analyse::startedScene(std::string_view sceneName) {
    engine::analytics().designEvent(join("Scene:Started:", sceneName));
}

void Analyse::boughtWeapon(const Weapon& weapon) {
    engine::analytics().designEvent(join("Weapon:Bought:", weapon.weaponName));
}

void Analyse::equippedWeapon(const Weapon& weapon) {
    engine::analytics().designEvent(join("Weapon:Equipped:", weapon.weaponName));
}

void Analyse::usedWeapon(const Weapon& weapon) {
    engine::analytics().designEvent(join("Weapon:Used:", weapon.weaponName));
}

void Analyse::upgradedWeapon(const Weapon& weapon, std::int32_t upgradeNumber) {
    // The upgrade number travels as the event's value, so the first and second upgrades of one
    // weapon share a single event name.
    engine::analytics().designEvent(join("Weapon:Upgraded:", weapon.weaponName), static_cast<float>(upgradeNumber));
}

void Analyse::foundSecret(std::string_view levelName, std::int32_t secretId) {
    // Level "Forest" with secret 3 gives "Secret:Found:Forest - 3". The temporary strings live
    // until the whole call ends, so the views onto them stay valid.
    engine::analytics().designEvent(join("Secret:Found:", join(levelName, " - " + std::to_string(secretId))));
}

void Analyse::playerDeath(std::string_view levelName) {
    engine::analytics().designEvent(join("Player:Death:", levelName));
}

void Analyse::levelCompleted(std::string_view levelName, std::int32_t deathsNo, std::int32_t collectedImagination) {
    engine::AnalyticsSink& sink = engine::analytics();
    sink.designEvent(join("Level:Completed:Deaths:", levelName), static_cast<float>(deathsNo));
    sink.designEvent(join("Level:Completed:Imagination:", levelName), static_cast<float>(collectedImagination));
}

}  // namespace game
