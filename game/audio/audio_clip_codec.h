#pragma once
// How content names an audio clip: by its name in the sound folder ("sword_swing"), or null for
// none. Names resolve through SoundClipLibrary; a name with no clip behind it is a content error
// at the field, so a sound asset never loads with a clip missing. (The specialisation sits in
// namespace engine, where every codec lives.)
#include "engine/assets/codec.h"
#include "engine/audio/audio_clip.h"

namespace engine {

template <>
struct Codec<const AudioClip*> : PlainCodec<const AudioClip*> {
    static std::string describe() { return "a sound name (a file in content/sounds, without extension) or null"; }
    static void read(const ValueReader& value, const AudioClip*& out, ReadContext& context);
    static void write(const AudioClip* value, ValueWriter& writer, WriteContext& context);
};

}  // namespace engine
