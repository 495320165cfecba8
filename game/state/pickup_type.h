#pragma once
// PickupType: what a pickup of this kind adds to the collected resources.
#include "engine/assets/asset.h"

namespace engine {
template <typename T>
class Fields;
}  // namespace engine

namespace game {

struct ResourceType;

struct PickupType : engine::Asset {
    const ResourceType* hasResource = nullptr;  // may be empty

    static void declareFields(engine::Fields<PickupType>& f);
};

}  // namespace game
