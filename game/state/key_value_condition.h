#pragma once
// KeyValueCondition: a test of one free-form saved value, as cinematics and group events use.
#include <cstdint>
#include <string>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "game/state/save_data.h"

namespace game {

class GameState;
struct SaveDataKey;

struct KeyValueCondition {
    enum class Condition : std::int32_t {
        equals = 0,
        notEquals = 1,
    };

    const SaveDataKey* key = nullptr;
    Condition condition = Condition::equals;
    std::string value;

    // Tests the value saved under `key.id`, or `key.defaultValue` while none is saved. Throws
    // std::invalid_argument when `key` is empty (a fault in the level data).
    bool satisfiedBy(GameState& gameState) const;
    // equals: `value` is exactly `checkValue` (case-sensitive; a null never equals); notEquals:
    // the opposite; any other condition: false.
    bool satisfiedBy(const NullableString& checkValue) const;

    static void declareFields(engine::Fields<KeyValueCondition>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::KeyValueCondition::Condition> {
    static constexpr engine::EnumName<game::KeyValueCondition::Condition> names[] = {
        {game::KeyValueCondition::Condition::equals, "equals"},
        {game::KeyValueCondition::Condition::notEquals, "notEquals"},
    };
};
