/*
 * Shows and hides an object through its animation's run state. A backward run under way counts as
 * hidden, although the object is still active then. setObjectActive either begins a run or drops
 * it and poses an end state.
 */
#include "game/foundation/animation_behaviour_extensions.h"

#include "engine/core/game_object.h"
#include "game/foundation/animation_behaviour.h"

namespace game::AnimationBehaviourExtensions {

namespace {

bool isHiding(const AnimationBehaviour& animation) { return animation.isAnimating() && animation.isPlayingBack(); }

// Stops any run without telling the listeners and poses the end state of the given direction.
void poseAtOnce(AnimationBehaviour& animation, bool backwards) {
    // Cleared first, so a deactivation that follows finds no run to end in onDisable and sets off
    // no completion action.
    animation.startTime.reset();
    animation.invokeProgress(true, 1.0f, backwards);
}

}  // namespace

bool isObjectActive(const AnimationBehaviour& animation) {
    return animation.gameObject().activeSelf() && !isHiding(animation);
}

void setObjectActive(AnimationBehaviour& animation, bool active, bool animated) {
    engine::GameObject& object = animation.gameObject();
    if (active) {
        if (!animated) {
            poseAtOnce(animation, false);
        } else if (!object.activeSelf() || isHiding(animation)) {
            // Begun before the object is activated, so onEnable finds a run under way and starts
            // none itself.
            animation.beginAnimation();
        }
        object.setActive(true);
        return;
    }
    if (isHiding(animation)) return;
    if (animated) {
        animation.beginAnimationBack();
        return;
    }
    poseAtOnce(animation, true);
    object.setActive(false);
}

}  // namespace game::AnimationBehaviourExtensions
