#include "game/audio/track_fades.h"

#include "game/audio/audio_effect.h"
#include "game/audio/audio_effect_fade.h"

namespace game {

void fadeTrackIn(AudioEffect& track, float duration, bool restart) {
    AudioEffectFade* fade = track.fadeEffect();
    const bool silent = !track.isPlaying();
    if (silent || restart) {
        // A track that was not playing has no volume to fade from: it rises from nothing (without
        // a fade it would stay at nothing, so then it keeps its multiplier).
        if (silent && fade) track.setVolumeMultiplier(0);
        track.play();
    }
    if (fade) fade->fadeIn(duration);
}

void fadeTrackOut(AudioEffect& track, float duration) {
    if (AudioEffectFade* fade = track.fadeEffect()) fade->fadeOut(duration);
}

}  // namespace game
