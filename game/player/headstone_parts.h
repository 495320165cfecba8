#pragma once
// What the headstone needs from the parts that depend on the player: its drop of retrievable
// pickups (the world's SpawnDrop implements it) and its guard group (EnemyGroup of the enemy work).
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Template;
}

namespace game {

class HeadstoneDrop {
public:
    virtual ~HeadstoneDrop() = default;
    // The drop list becomes exactly `pickup` with chance 1, spawning `count` of it (min = max).
    virtual void setSingleDrop(const engine::Template* pickup, int count) = 0;
};

class GuardGroup {
public:
    virtual ~GuardGroup() = default;
    // The group's enemy placeholders become exactly these.
    virtual void setPlaceholders(const std::vector<engine::Ref<engine::GameObject>>& placeholders) = 0;
};

}  // namespace game
