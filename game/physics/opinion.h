#pragma once
// Opinion: a damage listener's answer to whether a hit should be taken (see Damageable::takeDamage).
#include "engine/assets/enum_names.h"

namespace game {

enum class Opinion {
    yes = 0,
    no = 1,
    dontCare = 2,
};

}  // namespace game

template <>
struct engine::EnumNames<game::Opinion> {
    static constexpr EnumName<game::Opinion> names[] = {
        {game::Opinion::yes, "yes"}, {game::Opinion::no, "no"}, {game::Opinion::dontCare, "dontCare"}};
};
