/*
 * Blends the emission rate over a run: the begin hook stores the current rate, and the later hooks
 * write the blend and the end value. Begin has to come before progress, or the blend starts from
 * an old emissionFrom_.
 */
#include "game/foundation/particle_system_emission_animation.h"

#include "engine/assets/fields.h"
#include "engine/math/mathf.h"
#include "game/foundation/required_reference.h"

namespace game {

void ParticleSystemEmissionAnimation::declareFields(engine::Fields<ParticleSystemEmissionAnimation>& f) {
    f.base<AnimationBehaviour>()
        .required("particleSystem", &ParticleSystemEmissionAnimation::particleSystem)
        .field("emissionTo", &ParticleSystemEmissionAnimation::emissionTo);
}

void ParticleSystemEmissionAnimation::onAnimationBegin() {
    emissionFrom_ = requireReference(particleSystem, "particleSystem").rateOverTime();
}

// From 10 to 30, progress 0.25 sets a rate of 15.
void ParticleSystemEmissionAnimation::onAnimationProgress(float progress) {
    requireReference(particleSystem, "particleSystem").setRateOverTime(engine::mathf::lerp(emissionFrom_, emissionTo, progress));
}

void ParticleSystemEmissionAnimation::onAnimationDone() {
    requireReference(particleSystem, "particleSystem").setRateOverTime(emissionTo);
}

}  // namespace game
