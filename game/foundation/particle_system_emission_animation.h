#pragma once
// ParticleSystemEmissionAnimation: takes a particle system's emission rate (particles per second)
// from what it is when the run begins to `emissionTo`, holding at the ends. Both directions end at
// `emissionTo`: the start value is whatever the rate was when the run began.
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class ParticleSystemEmissionAnimation : public AnimationBehaviour {
public:
    engine::Ref<engine::ParticleSystem> particleSystem;
    float emissionTo = 0.0f;

    static void declareFields(engine::Fields<ParticleSystemEmissionAnimation>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    float emissionFrom_ = 0.0f;
};

}  // namespace game
