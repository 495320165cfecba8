#pragma once
// Location: one place on the world map. Only `locationID` is read by the game (the progress
// store keeps the unlocked ones); the rest travels with the content.
#include <cstdint>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"

namespace game {

struct StoryPoint;

struct Location : engine::Asset {
    std::string locationName;
    std::string locationID;
    std::string sceneName;
    std::int32_t levelNumber = 0;
    const StoryPoint* unlockAtStoryPoint = nullptr;

    static void declareFields(engine::Fields<Location>& f);

    // What the save file stores; unique within the kind (the content check sees to it).

    static constexpr const char* kSaveIdField = "locationID";

    std::string saveId() const { return locationID; }
};

}  // namespace game
