#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <fstream>

#include "engine/audio/decoded_audio.h"
#include "engine/audio/ogg_vorbis_decoder.h"
#include "engine/audio/wav_decoder.h"

namespace engine {
namespace {

uint64_t nextSerial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), pcm_(std::move(pcm)), serial_(nextSerial()) {
    assert((channels == 1 || channels == 2) && "AudioClip needs 1 or 2 channels");
    assert(frequency > 0 && "AudioClip needs a positive sample rate");
    assert(pcm_.size() % static_cast<size_t>(channels) == 0 && "AudioClip samples must fill whole frames");
}

std::unique_ptr<AudioClip> AudioClip::silent(std::string name, double seconds, int channels, int frequency) {
    const auto frames = static_cast<size_t>(std::llround(std::max(0.0, seconds) * frequency));
    return std::make_unique<AudioClip>(std::move(name), channels, frequency,
                                       std::vector<int16_t>(frames * static_cast<size_t>(channels)));
}

AudioClipLoad decodeAudioClip(std::span<const uint8_t> bytes, std::string_view sourceName, std::string clipName) {
    AudioClipLoad result;
    DecodedAudio decoded;
    std::string error;
    if (looksLikeWav(bytes)) {
        error = decodeWav(bytes, decoded);
    } else if (looksLikeOgg(bytes)) {
        error = decodeOggVorbis(bytes, decoded);
    } else {
        error = bytes.empty() ? "the file is empty" : "not a WAV or Ogg Vorbis file";
    }
    if (!error.empty()) {
        result.error = std::string(sourceName) + ": " + error;
        return result;
    }
    result.clip = std::make_unique<AudioClip>(std::move(clipName), decoded.channels, decoded.frequency,
                                              std::move(decoded.pcm));
    return result;
}

AudioClipLoad loadAudioClip(const std::filesystem::path& path) {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) {
        AudioClipLoad result;
        result.error = path.string() + ": cannot open the file";
        return result;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        AudioClipLoad result;
        result.error = path.string() + ": read error";
        return result;
    }
    return decodeAudioClip(bytes, path.string(), path.stem().string());
}

}  // namespace engine
