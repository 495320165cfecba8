#pragma once
// StoryPoint: one step of the story. Its `idHash` is what the save file stores, so it is
// assigned once when the content is authored and never changes; 0 means "no story point".
#include <cstdint>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"

namespace game {

struct StoryPoint : engine::Asset {
    std::int32_t idHash = 0;
    std::int32_t act = 1;
    std::int32_t chapter = 1;
    std::int32_t division = 1;
    std::string title;          // sent with analytics events
    std::string loadSceneName;  // where the game resumes while this is current and no scene is stored

    static void declareFields(engine::Fields<StoryPoint>& f);

    // What the save file stores; unique within the kind (the content check sees to it).

    static constexpr const char* kSaveIdField = "idHash";

    std::string saveId() const { return std::to_string(idHash); }
};

}  // namespace game
