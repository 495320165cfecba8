#pragma once
// What a condition reads from an enemy group. The enemy group component implements it.
#include <cstdint>

namespace game {

class EnemyGroupCounts {
public:
    virtual ~EnemyGroupCounts() = default;

    virtual std::int32_t activeEnemyCount() const = 0;
    virtual std::int32_t defeatedEnemyCount() const = 0;
    virtual std::int32_t initialEnemyCount() const = 0;
};

}  // namespace game
