#pragma once
// OnTransitionToState: hears the animated object's state machine enter and leave states, by the
// state's key (the animator's hash of the state name).
#include <cstdint>

namespace game {

class OnTransitionToState {
public:
    virtual ~OnTransitionToState() = default;
    virtual void onTransitionToState(int32_t state) = 0;
    virtual void onTransitionFromState(int32_t state) = 0;
};

}  // namespace game
