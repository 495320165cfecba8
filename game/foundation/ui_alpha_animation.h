#pragma once
// UIAlphaAnimation: fades an interface group (CanvasGroup: its opacity multiplies every widget
// under it) from `fromValue` to `toValue`, holding at the ends. The group defaults to the one on
// the same object.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class UIAlphaAnimation : public AnimationBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fromValue = 0.0f;
    float toValue = 1.0f;

    // Stores the two values and runs forwards.
    void perform(float from, float to);
    // A forward run with the stored values.
    void perform() { beginAnimation(); }
    // A backward run with the stored values.
    void performBack() { beginAnimationBack(); }
    // Stores the two values, then waits for one run of animationRoutine.
    engine::Routine performRoutine(float from, float to);
    // Sets the opacity now, without a run.
    void setImmediately(float value);

    void awake() override;

    static void declareFields(engine::Fields<UIAlphaAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    engine::CanvasGroup& group();
};

}  // namespace game
