#pragma once
// AnimatorListener: implemented by components that hear their object's animator enter and leave
// states. The animator finds them among the components of its own object at each report (no
// registration), and passes the state's hash (Animator::stringToHash of its name).
//
// Order: a state is entered when a transition to it starts, and left when the transition away
// from it ends; so the new state's enter comes before the old state's exit, also for instant
// transitions and for play().
#include <cstdint>

namespace engine {

class Animator;

class AnimatorListener {
public:
    virtual ~AnimatorListener() = default;
    virtual void onStateEnter(Animator& animator, int32_t stateHash) = 0;
    virtual void onStateExit(Animator& animator, int32_t stateHash) = 0;
};

}  // namespace engine
