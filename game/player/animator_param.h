#pragma once
// AnimatorParam: an animator parameter's name with its hash, so the hash is worked out once.
#include <cstdint>
#include <string>

#include "engine/assets/fields_fwd.h"

namespace game {

struct AnimatorParam {
    std::string paramName;
    int32_t value = 0;  // Animator::stringToHash(paramName)

    AnimatorParam() = default;
    explicit AnimatorParam(std::string name);

    // Works the hash out again: level data sets only the name.
    void rehash();

    static void declareFields(engine::Fields<AnimatorParam>& f);
};

}  // namespace game
