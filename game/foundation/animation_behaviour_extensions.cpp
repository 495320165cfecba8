#include "game/foundation/animation_behaviour_extensions.h"

#include "engine/core/game_object.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

bool isObjectActive(const AnimationBehaviour& animation) {
    const bool hiding = animation.isAnimating() && animation.isPlayingBack();
    return animation.gameObject().activeSelf() && !hiding;
}

void setObjectActive(AnimationBehaviour& animation, bool active, bool animated) {
    engine::GameObject& object = animation.gameObject();
    const bool hiding = animation.isAnimating() && animation.isPlayingBack();
    if (active) {
        if (!animated) {
            animation.startTime.reset();
            animation.playBack = false;
            animation.callDone();
        } else if (!object.activeSelf() || hiding) {
            animation.beginAnimation();
        }
        object.setActive(true);
        return;
    }
    if (hiding) return;
    if (animated) {
        animation.beginAnimationBack();
        return;
    }
    animation.startTime.reset();
    animation.playBack = true;
    animation.callDone();
    object.setActive(false);
}

}  // namespace game
