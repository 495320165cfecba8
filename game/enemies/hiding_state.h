#pragma once
// HidingState: the part of an enemy's hiding that its movement uses: an enemy told to follow
// something comes out of hiding first. The hiding behaviour implements it.
namespace game {

class HidingState {
public:
    virtual ~HidingState() = default;
    virtual void show() = 0;
};

}  // namespace game
