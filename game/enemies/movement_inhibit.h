#pragma once
// MovementInhibit: one count of an enemy's inhibitMovement (or inhibitRotation) held by one reason.
// hold() takes the count once however often it is called, release() gives it back once, so a
// component that releases on every way out (attack end, disable, death) never leaves the enemy
// frozen and never takes away another reason's count. When the movement has been destroyed
// meanwhile, release() just forgets the hold.
#include "engine/core/ref.h"
#include "game/enemies/enemy_movement.h"

namespace game {

class MovementInhibit {
public:
    enum class Counter { movement, rotation };

    explicit MovementInhibit(Counter counter = Counter::movement) : counter_(counter) {}

    void hold(EnemyMovement* movement) {
        if (held_ || !movement) return;
        held_ = movement;
        if (counter_ == Counter::movement) {
            movement->addInhibitMovement();
        } else {
            movement->addInhibitRotation();
        }
    }
    void release() {
        EnemyMovement* movement = held_.get();
        held_ = nullptr;
        if (!movement) return;
        if (counter_ == Counter::movement) {
            movement->releaseInhibitMovement();
        } else {
            movement->releaseInhibitRotation();
        }
    }
    bool held() const { return held_.wasSet(); }

private:
    Counter counter_;
    engine::Ref<EnemyMovement> held_;
};

}  // namespace game
