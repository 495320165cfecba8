#include "game/audio/audio_types.h"

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "game/audio/ambience_controller.h"
#include "game/audio/audio_effect.h"
#include "game/audio/audio_effect_fade.h"
#include "game/audio/music_controller.h"
#include "game/audio/play_sound_on_collision.h"
#include "game/audio/renderer_with_sound.h"
#include "game/audio/sound_effect.h"

namespace game {

void registerAudioTypes(engine::TypeRegistry& types) {
    types.registerAsset<SoundEffect>("sounds");
    // The engine's source has no settings of its own in content: AudioEffect sets its clip,
    // volume, pitch and loop whenever it plays.
    types.registerComponent<engine::AudioSource>("AudioSource");
    types.registerComponent<AudioEffect>("AudioEffect");
    types.registerComponent<AudioEffectFade>("AudioEffectFade");
    types.registerComponent<MusicController>("MusicController");
    types.registerComponent<AmbienceController>("AmbienceController");
    types.registerComponent<PlaySoundOnCollision>("PlaySoundOnCollision");
    types.registerComponent<RendererWithSound>("RendererWithSound");
}

}  // namespace game
