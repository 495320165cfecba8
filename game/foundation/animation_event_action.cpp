/*
 * Filters named calls: a matching name runs the action list, another name does nothing.
 */
#include "game/foundation/animation_event_action.h"

#include "engine/assets/fields.h"

namespace game {

void AnimationEventAction::declareFields(engine::Fields<AnimationEventAction>& f) {
    f.field("animationName", &AnimationEventAction::animationName).field("onEvent", &AnimationEventAction::onEvent);
    f.operation("animationEventAction", &AnimationEventAction::animationEventAction);
}

void AnimationEventAction::animationEventAction(const std::string& name) {
    // No match is remembered, so each matching call runs the list again.
    if (name == animationName) onEvent.invoke();
}

}  // namespace game
