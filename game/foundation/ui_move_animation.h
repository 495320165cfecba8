#pragma once
// UIMoveAnimation: slides an interface element's anchored position from `fromPoint` to `toPoint`,
// holding at the ends. The element defaults to the one on the same object.
//
// A forward run ends at `toPoint`, a backward run at `fromPoint`, so an element slid away
// backwards stays away (it used to snap back when the backward run ended).
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class UIMoveAnimation : public AnimationBehaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector2 fromPoint;
    engine::Vector2 toPoint;

    // Stores the two points and runs forwards.
    void perform(const engine::Vector2& from, const engine::Vector2& to);
    // Stores the two points, then waits for one run of animationRoutine.
    engine::Routine performRoutine(engine::Vector2 from, engine::Vector2 to);
    // Places the element now, without a run.
    void setImmediately(const engine::Vector2& point);

    void awake() override;

    static void declareFields(engine::Fields<UIMoveAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    engine::RectTransform& element();
};

}  // namespace game
