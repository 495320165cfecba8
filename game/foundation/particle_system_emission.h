#pragma once
// ParticleSystemEmission: switches and plays the first particle system on its object or below it,
// with a sound on play.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/foundation/sound_player.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class ParticleSystemEmission : public engine::Component {
public:
    engine::Ref<SoundPlayer> playAudio;

    // The emission switch of the particle system.
    bool enableEmission() const;
    void setEnableEmission(bool enable);
    // Starts the particle system and plays `playAudio` when set.
    void play();

    static void declareFields(engine::Fields<ParticleSystemEmission>& f);

private:
    engine::ParticleSystem& particles() const;
};

}  // namespace game
