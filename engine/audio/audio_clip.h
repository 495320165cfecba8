#pragma once
// AudioClip: a sound as 16-bit PCM in memory, loaded from a WAV (PCM, 8 or 16 bits) or Ogg Vorbis
// file, or made from samples in code. Clips are immutable assets and live as long as anything plays
// them; backends copy what they need, so they never hold on to a clip.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `pcm` holds `channels` (1 or 2) interleaved 16-bit samples per frame.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm);
    // `seconds` of silence, rounded to whole frames: clips of a known length for tests.
    static std::unique_ptr<AudioClip> silent(std::string name, double seconds, int channels = 1, int frequency = 44100);

    // Clips are shared by address and identified by serial, so they are never copied or moved.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: samples per channel.
    int64_t samples() const { return static_cast<int64_t>(pcm_.size()) / channels_; }
    double length() const { return static_cast<double>(samples()) / frequency_; }
    std::span<const int16_t> pcm() const { return pcm_; }
    // Unique for the process: backends key their copies of the sound by it.
    uint64_t serial() const { return serial_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> pcm_;
    uint64_t serial_;
};

struct AudioClipLoad {
    std::unique_ptr<AudioClip> clip;
    std::string error;  // empty on success; starts with the file name

    bool ok() const { return error.empty(); }
};

// Loads a WAV or Ogg Vorbis file (told apart by their contents); the clip is named after the file
// without its extension.
AudioClipLoad loadAudioClip(const std::filesystem::path& path);
// The same from bytes in memory; `sourceName` stands for the file name in error texts.
AudioClipLoad decodeAudioClip(std::span<const uint8_t> bytes, std::string_view sourceName, std::string clipName);

}  // namespace engine
