#pragma once
// LevelInfo: one playable level. Its `levelId` keys the level's record in the save file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "game/foundation/int_range.h"

namespace game {

class GameState;
struct StoryPoint;

struct LevelInfo : engine::Asset {
    std::string levelId;
    std::string levelName = "New level";
    const StoryPoint* storyPoint = nullptr;         // marked done when the level is completed
    std::vector<const LevelInfo*> dependencies;     // levels that unlock this one; entries may be empty
    bool allDependeciesRequired = false;            // true: all of them; false: any one
    std::string sceneName;
    IntRange specialEnemies;                        // drawn with both ends included
    std::int32_t numberOfSecrets = 0;

    // Whether `storyPoint` is done (a level without one sends the progress store's error report).
    bool isCompleted(GameState& gameState) const;
    // All mode: every non-empty dependency completed (empty entries skipped; none at all: true).
    // Any mode: no dependencies: true; else true once a non-empty one is completed (only empty
    // entries: false).
    bool isAvailable(GameState& gameState) const;

    static void declareFields(engine::Fields<LevelInfo>& f);
    // What the save file stores; unique within the kind (the content check sees to it).
    static constexpr const char* kSaveIdField = "levelId";
    std::string saveId() const { return levelId; }
};

}  // namespace game
