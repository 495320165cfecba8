#pragma once
// PathAnimation: moves `target` along a path of placements (scene objects): progress 0 sits on the
// first point, 1 on the last, in between the world position runs straight from point to point
// and the world rotation turns smoothly between theirs. With `useChildrenAsPath` the path is this
// object's direct children in order (filled when the component wakes). Also an Animatable, so a
// cinema event can play it once and wait. Runs end without a pose of their own.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/foundation/animatable.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class PathAnimation : public AnimationBehaviour, public Animatable {
public:
    engine::Ref<engine::GameObject> target;
    bool useChildrenAsPath = false;
    std::vector<engine::Ref<engine::GameObject>> path;

    // Refills `path` with the direct children, in order.
    void fillPathFromChildren();

    engine::Routine animationRoutine() override { return AnimationBehaviour::animationRoutine(); }

    void awake() override;

    static void declareFields(engine::Fields<PathAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override {}

private:
    bool warnedEmpty_ = false;
};

}  // namespace game
