/*
 * Resolves a variable to one number according to its type: a constant, a total over enemy groups,
 * or an item count from the level inventory. Nothing is cached, so each call reflects the counts
 * at that moment.
 */
#include "game/state/condition_variable.h"

#include <stdexcept>

#include "game/state/inventory_counts.h"
#include "game/state/level_inventory.h"

namespace game {
namespace {

template <typename Count>
std::int32_t sumOverGroups(const std::vector<engine::Ref<EnemyGroupCounts>>& groups, Count count) {
    // Summed unsigned because signed overflow is undefined: 2147483647 + 1 wraps to -2147483648
    // after the cast. An empty list gives 0.
    std::uint32_t sum = 0;
    for (const auto& group : groups) {
        // A group whose reference yields nothing adds nothing to the total.
        if (const EnemyGroupCounts* present = group.get()) sum += static_cast<std::uint32_t>(count(*present));
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace

std::int32_t ConditionVariable::valueOfVariable() const {
    switch (type) {
        case ConditionVariableType::constant: return constantValue;
        case ConditionVariableType::activeEnemiesInGroups:
            return sumOverGroups(enemyGroupsValue, [](const EnemyGroupCounts& g) { return g.activeEnemyCount(); });
        case ConditionVariableType::defeatedEnemiesInGroups:
            return sumOverGroups(enemyGroupsValue, [](const EnemyGroupCounts& g) { return g.defeatedEnemyCount(); });
        case ConditionVariableType::initialEnemiesInGroups:
            return sumOverGroups(enemyGroupsValue, [](const EnemyGroupCounts& g) { return g.initialEnemyCount(); });
        // The inventory is looked up only for the item types, so constants and group counts work
        // without that lookup.
        case ConditionVariableType::itemsInInventory: return LevelInventory::find().inventoryCount(itemValue);
        case ConditionVariableType::itemsInStash: return LevelInventory::find().stashCount(itemValue);
    }
    throw std::invalid_argument("Unknown case");
}

}  // namespace game
