#pragma once
// Condition: a comparison of two ConditionVariables, as cinema events evaluate them.
#include <cstdint>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "game/state/condition_variable.h"

namespace game {

enum class ConditionComparison : std::int32_t {
    equals = 0,
    lessThan = 1,
    lessThanOrEquals = 2,
    greaterThan = 3,
    greaterThanOrEquals = 4,
};

struct Condition {
    ConditionVariable value1;
    ConditionComparison Is = ConditionComparison::equals;
    ConditionVariable value2;

    // Evaluates value1, then value2, and compares them. Throws std::invalid_argument("Unknown
    // case") for a comparison (or variable type) the game does not know.
    bool valueOfCondition() const;

    static void declareFields(engine::Fields<Condition>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::ConditionComparison> {
    static constexpr engine::EnumName<game::ConditionComparison> names[] = {
        {game::ConditionComparison::equals, "equals"},
        {game::ConditionComparison::lessThan, "lessThan"},
        {game::ConditionComparison::lessThanOrEquals, "lessThanOrEquals"},
        {game::ConditionComparison::greaterThan, "greaterThan"},
        {game::ConditionComparison::greaterThanOrEquals, "greaterThanOrEquals"},
    };
};
