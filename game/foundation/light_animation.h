#pragma once
// LightAnimation: brightens or dims a light from `intensityFrom` to `intensityTo`, holding at the ends.
#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class LightAnimation : public AnimationBehaviour {
public:
    engine::Ref<engine::Light> light;
    float intensityFrom = 0.0f;
    float intensityTo = 1.0f;

    static void declareFields(engine::Fields<LightAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;
};

}  // namespace game
