#pragma once
// The space a placement animation works in.
#include "engine/assets/enum_names.h"

namespace game {

enum class AnimationSpace {
    world = 0,
    local = 1,
};

}  // namespace game

template <>
struct engine::EnumNames<game::AnimationSpace> {
    static constexpr EnumName<game::AnimationSpace> names[] = {{game::AnimationSpace::world, "world"},
                                                               {game::AnimationSpace::local, "local"}};
};
