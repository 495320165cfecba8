#pragma once
// LifeState: tells whether an enemy is dead. The enemy's health implements it, so culling can keep
// a dead enemy asleep without knowing how health works.
namespace game {

class LifeState {
public:
    virtual ~LifeState() = default;
    virtual bool isDead() const = 0;
};

}  // namespace game
