/*
 * Both animator callbacks compare the reported hash with the configured key and, on a match, go
 * through one shared routine that looks up the object's listeners and calls the enter or exit
 * method on each. The list is built anew for each matching report, so a listener component added
 * later is told from the next one on.
 */
#include "game/player/did_transition_to_state.h"

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/player/on_transition_to_state.h"

namespace game {

void DidTransitionToState::onStateEnter(engine::Animator&, int32_t stateHash) {
    if (stateHash == state) tell(true);
}

void DidTransitionToState::onStateExit(engine::Animator&, int32_t stateHash) {
    if (stateHash == state) tell(false);
}

void DidTransitionToState::tell(bool entered) {
    // These raw pointers only serve to build the refs below, before any listener runs.
    std::vector<OnTransitionToState*> found;
    gameObject().getComponents(found);
    // Refs: a listener destroyed by an earlier one is skipped.
    const std::vector<engine::Ref<OnTransitionToState>> listeners(found.begin(), found.end());
    const int32_t key = state;  // a listener may change this component's field meanwhile
    for (const engine::Ref<OnTransitionToState>& ref : listeners) {
        OnTransitionToState* listener = ref.get();
        if (!listener) continue;
        if (entered) {
            listener->onTransitionToState(key);
        } else {
            listener->onTransitionFromState(key);
        }
    }
}

void DidTransitionToState::declareFields(engine::Fields<DidTransitionToState>& f) {
    f.field("state", &DidTransitionToState::state);
}

}  // namespace game
