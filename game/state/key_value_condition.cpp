/*
 * Fetches one saved value by key, with the key's default as fallback, and hands it to the second
 * overload, which compares it with the expected text.
 */
#include "game/state/key_value_condition.h"

#include <stdexcept>

#include "game/state/game_state.h"
#include "game/state/save_data_key.h"

namespace game {

bool KeyValueCondition::satisfiedBy(GameState& gameState) const {
    if (!key) throw std::invalid_argument("KeyValueCondition without a key");
    return satisfiedBy(gameState.getValue(key->id, key->defaultValue));
}

bool KeyValueCondition::satisfiedBy(const NullableString& checkValue) const {
    // False for a null, so notEquals accepts one.
    const bool equal = checkValue.has_value() && *checkValue == value;
    switch (condition) {
        case Condition::equals: return equal;
        case Condition::notEquals: return !equal;
    }
    return false;
}

}  // namespace game
