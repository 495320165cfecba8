#pragma once
// AudioSource: plays clips from its object's place. It holds what the game asked for; the
// AudioSystem hands that to the sound device once per frame (after lateUpdate) and reads back
// which sounds have ended and where playback is.
//
// Playing state: `isPlaying` is true from the call to `play` (or `playOneShot`) on, until the clip
// ends (non-looping), `stop`, or `pause`. Sounds run on the real clock, so they go on while the
// game clock is frozen; the game pauses them itself where it wants silence.
//
// The main clip (`clip`, `play`, `loop`, `time`) and any number of one-shots share the volume,
// pitch, placement and pause of the source. `stop` ends them all. Disabling the component, or
// deactivating or destroying its object, stops it too; enabling it plays the clip when
// `playOnAwake` is set.
//
// Without an AudioSystem on the engine nothing is heard and nothing ends: a played source stays
// playing.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClip* clip() const { return clip_; }
    // Choosing a different clip stops the one playing; `play` then starts the new one.
    void setClip(const AudioClip* clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);    // playback speed; negative values count as 0
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    // 0: heard as is wherever it is (2D); 1: placed in the world (3D); values between draw the
    // sound toward the listener.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);  // clamped to 0..1
    // A muted source plays on in silence.
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    // 3D volume: full within minDistance, falling off with distance, constant beyond maxDistance.
    float minDistance() const { return minDistance_; }
    void setMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float distance);

    // Plays `clip` from the start, or from `time` when the source was stopped with a time set.
    // Refused, with a warning, while the component is not active and enabled; nothing without a clip.
    void play();
    // Plays `clip` once more on top of whatever plays, at volume × volumeScale.
    void playOneShot(const AudioClip* clip, float volumeScale = 1);
    void stop();
    // Holds every sound of the source where it is; unPause lets them go on.
    void pause();
    void unPause();

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the main clip in seconds; setting it moves playback (or where the next play starts).
    double time() const { return position_; }
    void setTime(double seconds);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;

    // The source's current parameters, as the device wants them.
    VoiceParams voiceParams(float volumeScale, bool loop) const;

    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    bool mute_ = false;
    float minDistance_ = 1;
    float maxDistance_ = 500;

    // Requests and state, kept between the game's calls and the AudioSystem's frame work.
    struct OneShot {
        const AudioClip* clip;
        float volumeScale;
    };
    bool mainPlaying_ = false;   // the main clip plays (or is paused)
    bool paused_ = false;
    bool restart_ = false;       // play() since the last frame: (re)start the main clip
    bool seekPending_ = false;   // setTime() while the main clip plays
    double position_ = 0;
    double startAt_ = 0;
    std::vector<OneShot> pendingOneShots_;
    VoiceId mainVoice_ = 0;
    std::vector<VoiceId> oneShotVoices_;   // one-shots on the device, until they end
    std::vector<VoiceId> stoppedVoices_;   // one-shots stop() ended, for the device to drop

    // Every live source, in creation order, for the AudioSystem to visit.
    static std::vector<AudioSource*>& instances();
};

}  // namespace engine
