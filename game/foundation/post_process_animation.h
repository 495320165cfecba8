#pragma once
// PostProcessAnimation: with `updateVignette`, takes the vignette from its strength when the run
// begins to `vignetteIntensity`, holding at the ends, on both the post-processing stack (the
// volume on the same object) and the game's own vignette (the VignetteControl on the same
// object). Both directions end at `vignetteIntensity`. Without `updateVignette` it touches
// neither (a run is then only a timer for its listeners and completion action).
#include "game/foundation/animation_behaviour.h"

namespace game {

class PostProcessAnimation : public AnimationBehaviour {
public:
    bool updateVignette = false;
    float vignetteIntensity = 0.0f;

    static void declareFields(engine::Fields<PostProcessAnimation>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    void setVignette(float intensity);

    float startValue_ = 0.0f;
};

}  // namespace game
