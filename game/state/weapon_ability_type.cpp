/*
 * Builds the on-screen line for a weapon ability: its name, then the value written the way its
 * value type asks for.
 */
#include "game/state/weapon_ability_type.h"

#include "game/state/general_number_format.h"

namespace game {

std::string WeaponAbilityType::getDescription(float abilityValue) const {
    std::string text = typeName + " ";
    switch (valueType) {
        case ValueType::Absolute: return text + formatGeneral(abilityValue) + unitText;
        // Only the plus is added here; a negative number brings its own sign.
        case ValueType::Change: return text + (abilityValue >= 0 ? "+" : "") + formatGeneral(abilityValue);
        case ValueType::Percentage: return text + formatGeneral(abilityValue * 100.0f) + "%";
    }
    return text;
}

}  // namespace game
