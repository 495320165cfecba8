/*
 * Passes the emission switch and play on to a particle system that is looked up again on each
 * call, so one swapped in below the object is picked up. With none there, particles throws and the
 * call ends.
 */
#include "game/foundation/particle_system_emission.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace game {

void ParticleSystemEmission::declareFields(engine::Fields<ParticleSystemEmission>& f) {
    f.field("playAudio", &ParticleSystemEmission::playAudio);
    f.operation("setEnableEmission", &ParticleSystemEmission::setEnableEmission).operation("play", &ParticleSystemEmission::play);
}

engine::ParticleSystem& ParticleSystemEmission::particles() const {
    auto* system = gameObject().getComponentInChildren<engine::ParticleSystem>();
    if (!system) throw std::runtime_error("no particle system on the object or below it");
    return *system;
}

bool ParticleSystemEmission::enableEmission() const { return particles().emissionEnabled(); }

void ParticleSystemEmission::setEnableEmission(bool enable) { particles().setEmissionEnabled(enable); }

void ParticleSystemEmission::play() {
    // The system is started first: when none is found the throw comes before the sound, which then
    // stays silent too.
    particles().play();
    if (SoundPlayer* sound = playAudio.get()) sound->play();
}

}  // namespace game
