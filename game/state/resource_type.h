#pragma once
// ResourceType: one kind of collectible resource. Its `id` is what the save file stores.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/color.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace game {

struct ResourceType : engine::Asset {
    std::string id;
    std::string typeName;  // display name, also in ResourceList text
    std::shared_ptr<const engine::Sprite> icon;
    bool isEthereal = false;  // never carried between levels: cleared whenever collected resources are saved
    bool isHidden = false;    // listed by the item panel only in the hub
    std::int32_t maxAmount = -1;         // cap on the collected count, applied when collecting; negative: none
    std::int32_t inventoryPriority = 0;  // sort key of collected resources, ascending
    engine::Color textColour;            // transparent black by default
    // Selling data carried with the content; nothing in the game reads it.
    bool isSellable = true;
    std::int32_t sellBatch = 1;
    std::int32_t coinPrice = 1;

    static void declareFields(engine::Fields<ResourceType>& f);
    // What the save file stores; unique within the kind (the content check sees to it).
    static constexpr const char* kSaveIdField = "id";
    std::string saveId() const { return id; }
};

}  // namespace game
