#pragma once
// ScaleAnimation: grows or shrinks its object's local scale from `fromValue` to `toValue`
// (unclamped, so a curve may overshoot for a pop).
//
// A forward run ends at `toValue`, a backward run at `fromValue`, so an object shrunk away
// backwards stays small (it used to snap back to full size when the backward run ended).
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class ScaleAnimation : public AnimationBehaviour {
public:
    engine::Vector3 fromValue;
    engine::Vector3 toValue = engine::Vector3::one();

    // Stores the two values and runs forwards.
    void perform(const engine::Vector3& from, const engine::Vector3& to);
    // Stores the two values, then waits for one run of animationRoutine.
    engine::Routine performRoutine(engine::Vector3 from, engine::Vector3 to);

    static void declareFields(engine::Fields<ScaleAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;
};

}  // namespace game
