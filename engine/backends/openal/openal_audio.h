#pragma once
// OpenAlAudio: sound through OpenAL Soft. Each clip held in memory becomes one device buffer (made
// the first time the clip plays, kept until the backend goes), each voice one device source. A
// streamed clip's voice decodes its file into a short queue of buffers that `update` refills, so
// the device must be updated every frame while it plays. Every sound is
// placed relative to the listener, so a spatial blend between 0 and 1 can draw it toward the ears.
// One OpenAlAudio may be open at a time (OpenAL has one current context per process).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlAudio : public AudioBackend {
public:
    // Opens `deviceName` (empty: the system's default device). Answers nullptr, with the reason in
    // `error`, when no device or context can be had.
    static std::unique_ptr<OpenAlAudio> open(const std::string& deviceName, std::string& error);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    std::string_view name() const override { return name_; }
    VoiceId createVoice(const AudioClip& clip) override;
    void destroyVoice(VoiceId voice) override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    void play(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void seek(VoiceId voice, double seconds) override;
    bool isPlaying(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void setListener(const ListenerParams& listener) override;
    void update(float) override;

private:
    struct Device;  // the OpenAL objects, kept out of this header
    explicit OpenAlAudio(std::unique_ptr<Device> device);
    VoiceId createStreamedVoice(const AudioClip& clip);
    // Takes back the buffers a streamed voice played and queues the next chunks.
    void fillQueue(VoiceId voice);
    // Drops a streamed voice's queue and refills it from `frame`; it plays on if it was playing.
    void restartStream(VoiceId voice, int64_t frame);

    std::unique_ptr<Device> device_;
    std::string name_;
    std::vector<int16_t> chunk_;  // decoding room, reused
    bool warnedStream_ = false;
};

// OpenAL Soft on `deviceName` (empty: the default device), linked in directly (tests). When no
// device can be opened (a machine without a sound card, CI) it runs silent on a NullAudio, and
// says so once in the log. The game itself opens the device through the sound module
// (engine/backends/modules/audio_device.h).
std::unique_ptr<AudioBackend> createAudioBackend(const std::string& deviceName = {});

}  // namespace engine
