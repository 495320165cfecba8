/*
 * Records what the game asks of a source as flags, times and lists, without calling the sound
 * device. AudioSystem acts on them in its frame work and clears them, so several calls to play or
 * setTime in one frame come down to the last state, while one-shots queue up and each gets its own
 * voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

std::vector<AudioSource*>& AudioSource::instances() {
    static std::vector<AudioSource*> all;
    return all;
}

AudioSource::AudioSource() { instances().push_back(this); }

AudioSource::~AudioSource() {
    auto& all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void AudioSource::setClip(const AudioClip* clip) {
    if (clip == clip_) return;
    // The old clip's voice stays in mainVoice_. With mainPlaying_ false and no restart waiting,
    // AudioSystem releases it in its next pushSource.
    if (mainPlaying_) {
        mainPlaying_ = false;
        restart_ = false;
        seekPending_ = false;
    }
    clip_ = clip;
    position_ = 0;
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::setPitch(float pitch) { pitch_ = std::max(pitch, 0.0f); }
void AudioSource::setSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }
void AudioSource::setMinDistance(float distance) { minDistance_ = std::max(distance, 0.0f); }
void AudioSource::setMaxDistance(float distance) { maxDistance_ = std::max(distance, 0.0f); }

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("Audio: cannot play a disabled audio source", &gameObject());
        return;
    }
    if (!clip_) return;
    // A stopped source starts where `time` was set; a playing one starts over.
    startAt_ = mainPlaying_ ? 0.0 : position_;
    // A paused clip still counts as playing, so play on it starts over at 0 and lifts the pause
    // below.
    position_ = startAt_;
    mainPlaying_ = true;
    restart_ = true;
    seekPending_ = false;
    paused_ = false;
}

void AudioSource::playOneShot(const AudioClip* clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log::warning("Audio: cannot play a disabled audio source", &gameObject());
        return;
    }
    if (!clip) {
        log::warning("Audio: playOneShot was given no clip", &gameObject());
        return;
    }
    // Only the pointer is queued, so the clip must stay alive until AudioSystem has started the
    // shot.
    pendingOneShots_.push_back({clip, std::max(volumeScale, 0.0f)});
}

void AudioSource::stop() {
    mainPlaying_ = false;
    restart_ = false;
    seekPending_ = false;
    paused_ = false;
    position_ = 0;
    pendingOneShots_.clear();
    // Voices already on the device are only handed over here; AudioSystem releases them on its
    // next frame.
    stoppedVoices_.insert(stoppedVoices_.end(), oneShotVoices_.begin(), oneShotVoices_.end());
    oneShotVoices_.clear();
}

void AudioSource::pause() {
    // A silent source does not become paused, as playOneShot leaves paused_ alone and a later shot
    // would be held.
    if (mainPlaying_ || !oneShotVoices_.empty() || !pendingOneShots_.empty()) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
    return !paused_ && (mainPlaying_ || !oneShotVoices_.empty() || !pendingOneShots_.empty());
}

void AudioSource::setTime(double seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    // Without a clip the length is 0, so whatever time is given becomes 0.
    position_ = std::clamp(seconds, 0.0, length);
    if (mainPlaying_) {
        if (restart_) {
            startAt_ = position_;  // not started on the device yet: start there
        } else {
            seekPending_ = true;
        }
    }
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

VoiceParams AudioSource::voiceParams(float volumeScale, bool loop) const {
    VoiceParams params;
    // The product is capped: volume 0.8 with a scale of 2 gives 1, not 1.6.
    params.volume = mute_ ? 0.0f : std::min(volume_ * volumeScale, 1.0f);
    params.pitch = pitch_;
    params.loop = loop;
    params.spatialBlend = spatialBlend_;
    params.position = transform().position();
    params.minDistance = minDistance_;
    // The two distances are set independently, so the far one is raised here: a minimum of 600
    // with a maximum of 500 gives 600 for both.
    params.maxDistance = std::max(maxDistance_, minDistance_);
    return params;
}

}  // namespace engine
