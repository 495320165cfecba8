#pragma once
// SaveDataKey: the key of a free-form saved value, and the value assumed while none is saved.
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"

namespace game {

struct SaveDataKey : engine::Asset {
    std::string id;
    std::string defaultValue = "false";

    static void declareFields(engine::Fields<SaveDataKey>& f);
};

}  // namespace game
