/*
 * Turns a death into a loss and its consequences. The entry point picks one resource at random,
 * takes a share of it from the inventory and reports it to the death screen. The same amount then
 * sets both the number of guards and the size of the drop that gives part of it back. Placeholders
 * not chosen as guards are destroyed.
 */
#include "game/player/headstone.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/math/random.h"
#include "game/player/death_screen_ui.h"
#include "game/player/player_level.h"
#include "game/state/resource_type.h"

namespace game {

void Headstone::activate(PlayerInventory* inventoryController, DeathScreenUI* deathScreenUi) {
    // Without resources to take (or level data with fewer pickups than resources) nothing is lost.
    if (deathResources.empty()) {
        if (deathScreenUi) deathScreenUi->setResourceLost(nullptr, 0);
        scaleDifficulty(0);
        return;
    }
    const int a = engine::sharedRandom().range(0, static_cast<int>(deathResources.size()));
    const float fraction = engine::sharedRandom().range(minPercentageLost, maxPercentageLost);
    const ResourceType* resource = deathResources[static_cast<size_t>(a)];
    const int collected = inventoryController ? inventoryController->countCollectedResources(resource) : 0;
    // Rounding up makes a positive share of a non-empty stock cost at least one: 0.25 of 10 is
    // 2.5, so 3 are lost.
    const int amount = static_cast<int>(std::ceil(fraction * static_cast<float>(collected)));
    if (inventoryController) inventoryController->removeResource(resource, amount);
    if (deathScreenUi) deathScreenUi->setResourceLost(resource, amount);
    scaleDifficulty(amount);
    if (auto* dropper = retrieveSpawnDrop.get()) {
        // The index drawn for the resource also selects its pickup, so both lists must keep the
        // same order. A missing or null entry leaves the drop as it was.
        const engine::Template* pickup = static_cast<size_t>(a) < deathPickups.size() ? deathPickups[static_cast<size_t>(a)] : nullptr;
        if (pickup) dropper->setSingleDrop(pickup, static_cast<int>(std::ceil(percentageDropped * static_cast<float>(amount))));
    }
}

int Headstone::guardsFor(int resourcesLost) {
    if (resourcesLost <= 0) return 1;  // log10(0) is -infinity
    // A loss of 7 gives floor(0.85 + 1) + 1 = 2 guards and 250 gives 4. From 1000 on the result is
    // 5, held there by the clamp.
    const int guards = static_cast<int>(std::floor(std::log10(static_cast<double>(resourcesLost)) + 1)) + 1;
    return std::clamp(guards, 1, 5);
}

void Headstone::scaleDifficulty(int resourcesLost) {
    // Level data with fewer placeholders than chosen guards gets them all.
    const size_t guards = std::min(static_cast<size_t>(guardsFor(resourcesLost)), enemyGuards.size());
    std::vector<engine::Ref<engine::GameObject>> chosen(enemyGuards.begin(), enemyGuards.begin() + static_cast<std::ptrdiff_t>(guards));
    if (auto* group = guardGroup.get()) group->setPlaceholders(chosen);
    // The first entries are kept in list order: a loss of 12 asks for 3 guards, so of five
    // placeholders the last two are destroyed.
    for (size_t i = guards; i < enemyGuards.size(); ++i) {
        if (auto* extra = enemyGuards[i].get()) engine::destroy(extra);
    }
}

void Headstone::declareFields(engine::Fields<Headstone>& f) {
    f.field("minPercentageLost", &Headstone::minPercentageLost)
        .field("maxPercentageLost", &Headstone::maxPercentageLost)
        .field("percentageDropped", &Headstone::percentageDropped)
        .field("retrieveSpawnDrop", &Headstone::retrieveSpawnDrop)
        .field("deathResources", &Headstone::deathResources)
        .field("deathPickups", &Headstone::deathPickups)
        .field("guardGroup", &Headstone::guardGroup)
        .field("enemyGuards", &Headstone::enemyGuards);
}

}  // namespace game
