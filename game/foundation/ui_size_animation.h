#pragma once
// UISizeAnimation: changes the width and/or height of the interface element on the same object
// (its size offset, sizeDelta), unclamped; a dimension that is not animated keeps its value.
#include "game/foundation/animation_behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class UISizeAnimation : public AnimationBehaviour {
public:
    bool animateWidth = false;
    float widthFrom = 0.0f;
    float widthTo = 0.0f;
    bool animateHeight = false;
    float heightFrom = 0.0f;
    float heightTo = 0.0f;

    static void declareFields(engine::Fields<UISizeAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    void apply(float width, float height);
};

}  // namespace game
