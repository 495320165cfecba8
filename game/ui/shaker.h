#pragma once
// Shaker: what the big health bar needs from the interface shake of the popups work (a short
// wobble of an element). Until that arrives nothing implements it and bars simply do not shake.
namespace game {

class Shaker {
public:
    virtual ~Shaker() = default;
    virtual void shake() = 0;
};

}  // namespace game
