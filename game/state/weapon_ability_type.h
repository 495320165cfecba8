#pragma once
// WeaponAbilityType: what a weapon ability is and how its value reads on screen.
#include <cstdint>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"

namespace game {

struct WeaponAbilityType : engine::Asset {
    enum class ValueType : std::int32_t {
        Absolute = 0,
        Change = 1,
        Percentage = 2,
    };

    std::string typeName;
    ValueType valueType = ValueType::Absolute;
    std::int32_t decimalPlaces = 0;  // decimals of the difference the upgrade screen shows (not percentages)
    std::string unitText;            // appended to absolute values

    // `typeName`, a space, then: Absolute "1.5m" (value and unit), Change "+0" / "-2" (a sign,
    // no unit), Percentage "25%" (value times 100); nothing after the space for a value type
    // the game does not know. Numbers in the general format (general_number_format.h).
    std::string getDescription(float abilityValue) const;

    static void declareFields(engine::Fields<WeaponAbilityType>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::WeaponAbilityType::ValueType> {
    static constexpr engine::EnumName<game::WeaponAbilityType::ValueType> names[] = {
        {game::WeaponAbilityType::ValueType::Absolute, "Absolute"},
        {game::WeaponAbilityType::ValueType::Change, "Change"},
        {game::WeaponAbilityType::ValueType::Percentage, "Percentage"},
    };
};
