#pragma once
// PickupType: what a pickup of this kind adds to the collected resources.
#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"

namespace game {

struct ResourceType;

struct PickupType : engine::Asset {
    const ResourceType* hasResource = nullptr;  // may be empty

    static void declareFields(engine::Fields<PickupType>& f);
};

}  // namespace game
