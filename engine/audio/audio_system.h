#pragma once
// AudioSystem: the sound of one engine. Once per frame, in the drawing step, it advances the
// device by the real frame time, reads back which sounds ended (their sources stop playing) and
// where playback is, places the listener, then hands every AudioSource's requests and parameters
// to the device. A voice exists on the device only while its sound plays or is paused.
//
// Wiring: AudioSystem audio(engine, backend); engine.addSystem(&audio). Neither the engine nor the
// backend is owned; both must outlive the system, which releases its voices when it goes.
#include <cstdint>
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, AudioBackend& backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void render() override;

    AudioBackend& backend() const { return backend_; }
    // Voices on the device now: sounds playing or paused.
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        Ref<AudioSource> source;
        uint64_t clipSerial = 0;
        bool oneShot = false;
        float volumeScale = 1;
        bool paused = false;
    };

    void readBack();
    void placeListener();
    void pushSource(AudioSource& source);
    void restartMain(AudioSource& source);
    VoiceId startVoice(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale, double startAt);
    void releaseVoice(VoiceId id, bool stopFirst);

    Engine& engine_;
    AudioBackend& backend_;
    std::map<VoiceId, Voice> voices_;  // ordered, so the device sees calls in a repeatable order
    size_t lastListenerCount_ = 0;
    bool warnedNoVoice_ = false;
};

}  // namespace engine
