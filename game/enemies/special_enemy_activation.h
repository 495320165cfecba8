#pragma once
// SpecialEnemyActivation: what a placeholder needs of a special enemy: to turn the enemy it has
// just created into the special kind. The special-enemy behaviour implements it; the placeholder
// finds it through the hub's `special` reference, else on the enemy's own object.
namespace game {

class SpecialEnemyActivation {
public:
    virtual ~SpecialEnemyActivation() = default;
    virtual void activate() = 0;
};

}  // namespace game
