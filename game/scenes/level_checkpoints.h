#pragma once
// What the level manager hands on from the level's checkpoint controller (built by the
// checkpoints work, which implements it): a level without one has no checkpoint.
#include <optional>

#include "engine/math/vector3.h"

namespace game {

class LevelCheckpoints {
public:
    virtual ~LevelCheckpoints() = default;
    // Where the current checkpoint puts the boy; nothing when there is none.
    virtual std::optional<engine::Vector3> currentCheckpointPosition() const = 0;
};

}  // namespace game
