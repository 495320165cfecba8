/*
 * Judges a level finished by its story point, and open by how many of the levels it depends on are
 * finished.
 */
#include "game/state/level_info.h"

#include "game/state/game_state.h"

namespace game {

bool LevelInfo::isCompleted(GameState& gameState) const { return gameState.isStoryPointDone(storyPoint); }

bool LevelInfo::isAvailable(GameState& gameState) const {
    // Without this the any-mode loop below would return false for an empty list.
    if (dependencies.empty()) return true;
    if (allDependeciesRequired) {
        for (const LevelInfo* level : dependencies) {
            if (level && !level->isCompleted(gameState)) return false;
        }
        return true;
    }
    for (const LevelInfo* level : dependencies) {
        if (level && level->isCompleted(gameState)) return true;
    }
    return false;
}

}  // namespace game
