#pragma once
// AggroState: what an enemy's body needs to know of the enemy's aggro (whom it fights). The aggro
// component implements it; the body reaches it through the hub's `aggro` reference.
namespace engine {
class GameObject;
}

namespace game {

class AggroState {
public:
    virtual ~AggroState() = default;
    // False while the enemy may not take aggro at all (a hidden one that must stay hidden).
    virtual bool isAggroable() const = 0;
    // True while the enemy holds aggro on the boy.
    virtual bool hasAggro() const = 0;
    // The object the enemy attacks, or none (then it attacks the boy).
    virtual engine::GameObject* attackTargetObject() const = 0;
};

}  // namespace game
