#pragma once
// NullAudio: the silent sound device of tests and headless runs. Nothing is heard; every call that
// changes what plays is recorded (which clip started, with what volume, pitch and loop; what was
// paused, moved, stopped, released), and playback is simulated: `update` moves each playing voice
// on by the real frame time times its pitch, so a non-looping voice ends when its clip's length
// has passed and a looping one wraps around.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudio : public AudioBackend {
public:
    enum class EventType { Play, Pause, Stop, Seek, Finish, Destroy };

    struct Event {
        EventType type = EventType::Play;
        VoiceId voice = 0;
        std::string clip;     // the voice's clip name
        VoiceParams params;   // the voice's parameters at the time
        double position = 0;  // where in the clip it happened (the target of a seek)
    };

    struct Voice {
        std::string clip;
        double length = 0;  // seconds
        VoiceParams params;
        bool playing = false;
        double position = 0;
    };

    std::string_view name() const override { return "null"; }
    VoiceId createVoice(const AudioClip& clip) override;
    void destroyVoice(VoiceId voice) override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    void play(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void seek(VoiceId voice, double seconds) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void setListener(const ListenerParams& listener) override { listener_ = listener; }
    void update(float realDeltaTime) override;

    // What was recorded, in call order.
    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> events(EventType type) const;
    void clearEvents() { events_.clear(); }

    // A live voice (created and not yet destroyed), or nullptr.
    const Voice* voice(VoiceId id) const;
    size_t voiceCount() const { return voices_.size(); }
    // Voices playing now, in creation order.
    std::vector<VoiceId> playingVoices() const;
    const ListenerParams& listener() const { return listener_; }

    // At most this many voices at once (0: no limit), like a device with few channels.
    void setVoiceLimit(size_t limit) { voiceLimit_ = limit; }

private:
    void record(EventType type, VoiceId id, const Voice& voice, double position);
    Voice* find(VoiceId id);

    std::map<VoiceId, Voice> voices_;
    std::vector<Event> events_;
    ListenerParams listener_;
    VoiceId nextId_ = 1;
    size_t voiceLimit_ = 0;
};

// `device` when there is one; else a NullAudio, and a warning naming `error` ("Audio: no audio
// device, running silent (...)"): how every way of opening the sound device ends.
std::unique_ptr<AudioBackend> deviceOrSilence(std::unique_ptr<AudioBackend> device, const std::string& error);

}  // namespace engine
