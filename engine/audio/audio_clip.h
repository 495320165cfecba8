#pragma once
// AudioClip: a sound as 16-bit PCM in memory, loaded from a WAV (PCM, 8 or 16 bits) or Ogg Vorbis
// file, or made from samples in code. Clips are immutable assets and live as long as anything plays
// them; backends copy what they need, so they never hold on to a clip.
//
// Long Ogg Vorbis files (kStreamedSeconds or more: music and ambience loops) are not decoded when
// they load: the clip knows its layout and length from the file's headers and plays from the file,
// each voice decoding it a piece at a time (`openStream`). Such a clip has no `pcm`.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class AudioClip {
public:
    // Ogg Vorbis files at least this long stream from their file instead of being decoded whole.
    static constexpr double kStreamedSeconds = 5.0;

    // `pcm` holds `channels` (1 or 2) interleaved 16-bit samples per frame.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm);
    // `seconds` of silence, rounded to whole frames: clips of a known length for tests.
    static std::unique_ptr<AudioClip> silent(std::string name, double seconds, int channels = 1, int frequency = 44100);
    // A clip that plays from `file` (an Ogg Vorbis file of that layout and `frames` long).
    static std::unique_ptr<AudioClip> streamed(std::string name, std::filesystem::path file, int channels, int frequency,
                                               int64_t frames);

    // Clips are shared by address and identified by serial, so they are never copied or moved.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: samples per channel.
    int64_t samples() const { return frames_; }
    double length() const { return static_cast<double>(samples()) / frequency_; }
    // The samples of a clip held in memory; empty for a streamed one.
    std::span<const int16_t> pcm() const { return pcm_; }
    // Whether the clip plays from its file.
    bool streamed() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    // A new decoder of a streamed clip's file, at its start; nullptr, with the reason in `error`,
    // for a clip in memory or a file that can no longer be read as it was.
    std::unique_ptr<AudioStream> openStream(std::string& error) const;
    // Unique for the process: backends key their copies of the sound by it.
    uint64_t serial() const { return serial_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> pcm_;
    int64_t frames_ = 0;
    std::filesystem::path file_;  // set for a streamed clip
    uint64_t serial_;
};

struct AudioClipLoad {
    std::unique_ptr<AudioClip> clip;
    std::string error;  // empty on success; starts with the file name

    bool ok() const { return error.empty(); }
};

// Loads a WAV or Ogg Vorbis file (told apart by their contents); the clip is named after the file
// without its extension. An Ogg Vorbis file of kStreamedSeconds or more becomes a streamed clip
// (only its headers are read); everything else is decoded whole.
AudioClipLoad loadAudioClip(const std::filesystem::path& path);
// The same from bytes in memory; `sourceName` stands for the file name in error texts.
AudioClipLoad decodeAudioClip(std::span<const uint8_t> bytes, std::string_view sourceName, std::string clipName);

}  // namespace engine
