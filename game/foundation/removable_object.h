#pragma once
// RemovableObject: a component that can take its scene object out of the game when an effect has
// finished with it. The enemies' health component implements it (removeObject destroys the
// enemy), so the death burn can end an enemy without knowing the enemy code.
namespace game {

class RemovableObject {
public:
    virtual ~RemovableObject() = default;
    virtual void removeObject() = 0;
};

}  // namespace game
