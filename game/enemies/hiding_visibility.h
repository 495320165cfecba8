#pragma once
// HidingVisibility: what an enemy's health bar needs to know of its hiding: whether the enemy is
// under ground, where no bar shows. The hiding behaviour implements it; the health reaches it
// through the hub's `hiding` reference.
namespace game {

class HidingVisibility {
public:
    virtual ~HidingVisibility() = default;
    virtual bool isVisiblyHidden() const = 0;
};

}  // namespace game
