#pragma once
// DidTransitionToState: stands for one state of the animated object's state machine. When the
// animator enters or leaves the state whose key is `state` (the animator's hash of the state's
// name), every component of the object that implements OnTransitionToState hears it, in
// component order. Level data puts one on the animated object for each state the logic cares
// about; reports of other states pass it by.
#include <cstdint>

#include "engine/animation/animator_listener.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class DidTransitionToState : public engine::Component, public engine::AnimatorListener {
public:
    int32_t state = 0;

    void onStateEnter(engine::Animator& animator, int32_t stateHash) override;
    void onStateExit(engine::Animator& animator, int32_t stateHash) override;

    static void declareFields(engine::Fields<DidTransitionToState>& f);

private:
    void tell(bool entered);
};

}  // namespace game
