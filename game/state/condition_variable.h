#pragma once
// ConditionVariable: one side of a Condition, a constant or a count read from the level.
#include <cstdint>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/ref.h"
#include "game/state/enemy_group_counts.h"

namespace game {

struct ResourceType;

enum class ConditionVariableType : std::int32_t {
    constant = 0,
    activeEnemiesInGroups = 1,
    defeatedEnemiesInGroups = 2,
    initialEnemiesInGroups = 3,
    itemsInInventory = 4,
    itemsInStash = 5,
};

struct ConditionVariable {
    ConditionVariableType type = ConditionVariableType::constant;
    std::int32_t constantValue = 0;
    std::vector<engine::Ref<EnemyGroupCounts>> enemyGroupsValue;  // empty or destroyed entries add 0
    const ResourceType* itemValue = nullptr;

    // constant: `constantValue`; the enemy kinds: the sum over the groups, front to back; the
    // item kinds: the count of `itemValue` in the first level manager's inventory (permanent,
    // or collected so far). Sums wrap around on overflow.
    // Throws std::invalid_argument("Unknown case") for a type the game does not know, and
    // std::runtime_error when an item kind finds no inventory (LevelInventory::find).
    std::int32_t valueOfVariable() const;

    static void declareFields(engine::Fields<ConditionVariable>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::ConditionVariableType> {
    static constexpr engine::EnumName<game::ConditionVariableType> names[] = {
        {game::ConditionVariableType::constant, "constant"},
        {game::ConditionVariableType::activeEnemiesInGroups, "activeEnemiesInGroups"},
        {game::ConditionVariableType::defeatedEnemiesInGroups, "defeatedEnemiesInGroups"},
        {game::ConditionVariableType::initialEnemiesInGroups, "initialEnemiesInGroups"},
        {game::ConditionVariableType::itemsInInventory, "itemsInInventory"},
        {game::ConditionVariableType::itemsInStash, "itemsInStash"},
    };
};
