/*
 * Evaluates a condition by reading both sides as signed 32-bit numbers and then comparing them.
 * Both are read before the comparison is chosen, so an exception from a variable comes before one
 * for an unknown comparison.
 */
#include "game/state/condition.h"

#include <stdexcept>

namespace game {

bool Condition::valueOfCondition() const {
    const std::int32_t first = value1.valueOfVariable();
    const std::int32_t second = value2.valueOfVariable();
    switch (Is) {
        case ConditionComparison::equals: return first == second;
        case ConditionComparison::lessThan: return first < second;
        case ConditionComparison::lessThanOrEquals: return first <= second;
        case ConditionComparison::greaterThan: return first > second;
        case ConditionComparison::greaterThanOrEquals: return first >= second;
    }
    throw std::invalid_argument("Unknown case");
}

}  // namespace game
