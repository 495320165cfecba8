/*
 * Keeps playback as plain numbers in a map keyed by voice id, with no clock of its own: a position
 * moves on in update and is otherwise set by seek, stop or the end of the clip. Calls that change
 * what plays look the voice up, change it and append a copy of its state to the event log; an id
 * not in the map is ignored.
 */
#include "engine/backends/null/null_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

NullAudio::Voice* NullAudio::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudio::Voice* NullAudio::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudio::record(EventType type, VoiceId id, const Voice& voice, double position) {
    events_.push_back({type, id, voice.clip, voice.params, position});
}

VoiceId NullAudio::createVoice(const AudioClip& clip) {
    // 0 stands for no voice, as ids count up from 1. With a limit of 2 and two live voices, the
    // next call returns 0 until one is destroyed.
    if (voiceLimit_ != 0 && voices_.size() >= voiceLimit_) return 0;
    const VoiceId id = nextId_++;
    Voice voice;
    voice.clip = clip.name();
    voice.length = clip.length();
    voices_.emplace(id, voice);
    return id;
}

void NullAudio::destroyVoice(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Recorded before the erase, since the event copies its clip name, parameters and position
    // from the voice.
    record(EventType::Destroy, id, it->second, it->second.position);
    voices_.erase(it);
}

void NullAudio::setParams(VoiceId id, const VoiceParams& params) {
    if (Voice* voice = find(id)) voice->params = params;
}

void NullAudio::play(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->playing = true;
    record(EventType::Play, id, *voice, voice->position);
}

void NullAudio::pause(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->playing = false;
    record(EventType::Pause, id, *voice, voice->position);
}

void NullAudio::stop(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    // Recorded before the rewind, so the event holds where the voice was stopped, not 0.
    record(EventType::Stop, id, *voice, voice->position);
    voice->playing = false;
    voice->position = 0;
}

void NullAudio::seek(VoiceId id, double seconds) {
    Voice* voice = find(id);
    if (!voice) return;
    // A seek to 12 in a 10 second clip lands on 10, and the event holds 10 too.
    voice->position = std::clamp(seconds, 0.0, voice->length);
    record(EventType::Seek, id, *voice, voice->position);
}

bool NullAudio::isPlaying(VoiceId id) const {
    const Voice* found = voice(id);
    return found && found->playing;
}

double NullAudio::position(VoiceId id) const {
    const Voice* found = voice(id);
    return found ? found->position : 0.0;
}

void NullAudio::update(float realDeltaTime) {
    for (auto& [id, voice] : voices_) {
        if (!voice.playing) continue;
        voice.position += static_cast<double>(realDeltaTime) * voice.params.pitch;
        if (voice.position < voice.length) continue;
        if (voice.params.loop && voice.length > 0) {
            // The remainder keeps the overshoot, so loops stay in time: a 2 second clip that
            // reaches 2.25 goes on from 0.25. The length test keeps a zero divisor out of fmod,
            // which would give NaN; an empty clip finishes even when it loops.
            voice.position = std::fmod(voice.position, voice.length);
        } else {
            record(EventType::Finish, id, voice, voice.length);
            voice.playing = false;
            voice.position = 0;
        }
    }
}

std::vector<NullAudio::Event> NullAudio::events(EventType type) const {
    std::vector<Event> matching;
    for (const Event& event : events_) {
        if (event.type == type) matching.push_back(event);
    }
    return matching;
}

std::vector<VoiceId> NullAudio::playingVoices() const {
    std::vector<VoiceId> playing;
    for (const auto& [id, voice] : voices_) {
        if (voice.playing) playing.push_back(id);
    }
    return playing;
}

// `error` is read only when `device` is null.
std::unique_ptr<AudioBackend> deviceOrSilence(std::unique_ptr<AudioBackend> device, const std::string& error) {
    if (device) {
        log::info("Audio: " + std::string(device->name()));
        return device;
    }
    log::warning("Audio: no audio device, running silent (" + error + ")");
    return std::make_unique<NullAudio>();
}

}  // namespace engine
