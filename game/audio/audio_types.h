#pragma once
// Makes the sound types known to content loading: the SoundEffect asset
// (content/assets/sounds/<id>.json) and the AudioEffect, AudioEffectFade, MusicController and
// AmbienceController components, plus the engine's AudioSource, which scenes place next to them.
// Clips that sounds name are read through SoundClipLibrary::shared(), which the application
// points at content/sounds. Safe to call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerAudioTypes(engine::TypeRegistry& types);

}  // namespace game
