#pragma once
// AnimationCallback: turns the runs of some animations into level-data actions. When it starts
// it listens to every animation in `animations`; each start and end runs the action list for
// that event and direction.
#include <vector>

#include "engine/core/action_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class AnimationCallback : public engine::Component, public AnimationBehaviour::Callback {
public:
    std::vector<engine::Ref<AnimationBehaviour>> animations;
    engine::ActionList<> onAnimationStart;
    engine::ActionList<> onAnimationEnd;
    engine::ActionList<> onAnimationStartBack;
    engine::ActionList<> onAnimationEndBack;

    void start() override;
    void animationStart(AnimationBehaviour& animation) override;
    void animationDone(AnimationBehaviour& animation) override;

    static void declareFields(engine::Fields<AnimationCallback>& f);
};

}  // namespace game
