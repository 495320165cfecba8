/*
 * Converts between a clip pointer and its name in content, using the shared SoundClipLibrary in
 * both directions, with null standing for no clip.
 */
#include "game/audio/audio_clip_codec.h"

#include <string>

#include "game/audio/sound_clip_library.h"

namespace engine {

void Codec<const AudioClip*>::read(const ValueReader& value, const AudioClip*& out, ReadContext& context) {
    if (value.isNull()) {
        out = nullptr;
        return;
    }
    if (!value.isString()) {
        codec::expected(context, describe(), value);
        return;
    }
    std::string problem;
    const AudioClip* clip = game::SoundClipLibrary::shared().find(value.string(), problem);
    if (!clip) {
        // The library fills in problem; out keeps its earlier value after an error, unlike the
        // null case, which clears it.
        context.error(problem);
        return;
    }
    out = clip;
}

void Codec<const AudioClip*>::write(const AudioClip* value, ValueWriter& writer, WriteContext&) {
    if (!value) {
        writer.null();
    } else {
        writer.string(game::SoundClipLibrary::shared().nameOf(*value));
    }
}

}  // namespace engine
