#pragma once
// HidingSwitch: the part of an enemy's hiding that a group uses to hide or reveal its members all
// at once (a cinematic's pop-out, an arena's reveal). The hiding behaviour implements it; a group
// reaches it through the hub's `hiding` reference, else on the enemy's own object.
namespace game {

class HidingSwitch {
public:
    virtual ~HidingSwitch() = default;
    virtual void setHidden(bool hidden) = 0;
};

}  // namespace game
