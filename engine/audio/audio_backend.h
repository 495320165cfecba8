#pragma once
// The sound device seen by AudioSystem: voices (one playing sound each) and the listener.
// Implementations: NullAudio (silent, records calls for tests) and OpenAlAudio.
//
// A voice plays one clip. `play` starts or resumes it from its current position (a new or stopped
// voice is at 0, or where `seek` put it); `pause` holds the position; `stop` halts and rewinds.
// A non-looping voice stops by itself at the end of its clip; `isPlaying` then answers false.
#include <cstdint>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class AudioClip;

using VoiceId = uint32_t;  // 0 is never a voice

struct VoiceParams {
    float volume = 1;        // 0..1, mute already applied
    float pitch = 1;         // playback speed, >= 0
    bool loop = false;
    float spatialBlend = 0;  // 0: heard as is (2D); 1: placed at `position` (3D)
    Vector3 position;        // world position
    float minDistance = 1;   // 3D sounds are at full volume within this distance
    float maxDistance = 500; // and fade no further beyond this one
};

struct ListenerParams {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A short name for the log: "OpenAL (device name)", "null".
    virtual std::string_view name() const = 0;

    // A stopped voice for `clip` (which must have samples), or 0 when no voice is free.
    virtual VoiceId createVoice(const AudioClip& clip) = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual void play(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void seek(VoiceId voice, double seconds) = 0;

    // Playing now: false once stopped, paused, or finished.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Position in the clip, in seconds.
    virtual double position(VoiceId voice) const = 0;

    virtual void setListener(const ListenerParams& listener) = 0;

    // Once per frame, with the real time since the previous frame. A device plays on its own
    // clock and may ignore it; the null backend advances its voices by it.
    virtual void update(float realDeltaTime) = 0;
};

}  // namespace engine
