/*
 * Builds clips either from samples in memory or from a file that is decoded as it plays.
 * loadAudioClip looks at the first four bytes: an Ogg Vorbis file that is long enough becomes a
 * streamed clip, and other content is read whole and passed to decodeAudioClip, which picks the
 * decoder. A failed load returns no clip, only an error text that begins with the source name. A
 * streamed clip has a file path and no samples, and openStream makes a new decoder for it on each
 * call.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <fstream>

#include "engine/audio/decoded_audio.h"
#include "engine/audio/ogg_vorbis_decoder.h"
#include "engine/audio/ogg_vorbis_stream.h"
#include "engine/audio/wav_decoder.h"

namespace engine {
namespace {

uint64_t nextSerial() {
    // Atomic, so clips made on different threads still get different serials. The first serial is
    // 1, because the counter is raised before it is returned.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), pcm_(std::move(pcm)), serial_(nextSerial()) {
    assert((channels == 1 || channels == 2) && "AudioClip needs 1 or 2 channels");
    assert(frequency > 0 && "AudioClip needs a positive sample rate");
    assert(pcm_.size() % static_cast<size_t>(channels) == 0 && "AudioClip samples must fill whole frames");
    // A frame is one sample per channel, so 88200 stereo samples make 44100 frames.
    frames_ = static_cast<int64_t>(pcm_.size()) / channels_;
}

std::unique_ptr<AudioClip> AudioClip::streamed(std::string name, std::filesystem::path file, int channels, int frequency,
                                               int64_t frames) {
    assert(!file.empty() && "a streamed AudioClip needs its file");
    auto clip = std::make_unique<AudioClip>(std::move(name), channels, frequency, std::vector<int16_t>{});
    clip->file_ = std::move(file);
    // The constructor counted 0 frames from the empty sample vector, so the real length has to be
    // set after it.
    clip->frames_ = std::max<int64_t>(frames, 0);
    return clip;
}

std::unique_ptr<AudioStream> AudioClip::openStream(std::string& error) const {
    if (!streamed()) {
        error = "'" + name_ + "' is held in memory, not streamed";
        return nullptr;
    }
    std::string problem;
    std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::open(file_, problem);
    if (!stream) {
        error = file_.string() + ": " + problem;
        return nullptr;
    }
    // The clip's length in seconds was worked out from the layout read at load, so a file that now
    // has another channel count or rate is refused.
    if (stream->channels() != channels_ || stream->frequency() != frequency_) {
        error = file_.string() + ": the file changed since it was loaded";
        return nullptr;
    }
    return stream;
}

std::unique_ptr<AudioClip> AudioClip::silent(std::string name, double seconds, int channels, int frequency) {
    // Negative seconds count as 0. Half a second at 44100 Hz gives 22050 frames, and the new
    // vector's samples are all zero, which is silence.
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
    // A long Ogg Vorbis file streams: its headers say all the clip needs to know.
    char magic[4] = {};
    if (file.read(magic, sizeof magic) && looksLikeOgg({reinterpret_cast<const uint8_t*>(magic), sizeof magic})) {
        std::string problem;
        // At 48000 Hz the limit is 240000 frames. A shorter file, or one that will not open as a
        // stream, falls through to the whole decode, and any error reported comes from there.
        if (std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::open(path, problem);
            stream && static_cast<double>(stream->frames()) >= AudioClip::kStreamedSeconds * stream->frequency()) {
            AudioClipLoad result;
            result.clip = AudioClip::streamed(path.stem().string(), path, stream->channels(), stream->frequency(),
                                              stream->frames());
            return result;
        }
    }
    // A file of fewer than four bytes leaves the failure flag set by the read above, and seekg
    // would not move until it is cleared.
    file.clear();
    file.seekg(0);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        AudioClipLoad result;
        result.error = path.string() + ": read error";
        return result;
    }
    return decodeAudioClip(bytes, path.string(), path.stem().string());
}

}  // namespace engine
