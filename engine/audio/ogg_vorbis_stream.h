#pragma once
// OggVorbisStream: an Ogg Vorbis sound decoded as it is read, from a file or from bytes in memory,
// with libvorbisfile (its headers stay in the .cpp). Opening reads the headers only; no sample is
// decoded until `read`. Streams of one or two channels at one sample rate throughout.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_stream.h"

namespace engine {

class OggVorbisStream final : public AudioStream {
public:
    // nullptr, with the reason in `error` (the caller adds the file name), when the file cannot be
    // opened or is not a Vorbis stream the game plays.
    static std::unique_ptr<OggVorbisStream> open(const std::filesystem::path& file, std::string& error);
    // The same over bytes in memory, which must outlive the stream.
    static std::unique_ptr<OggVorbisStream> open(std::span<const uint8_t> bytes, std::string& error);
    ~OggVorbisStream() override;
    OggVorbisStream(const OggVorbisStream&) = delete;
    OggVorbisStream& operator=(const OggVorbisStream&) = delete;

    int channels() const override { return channels_; }
    int frequency() const override { return frequency_; }
    // The sound's length in frames, from the stream's headers and last page.
    int64_t frames() const { return frames_; }
    int64_t read(int16_t* out, int64_t frames) override;
    bool seek(int64_t frame) override;
    const std::string& error() const override { return error_; }

    // Frames decoded by every Vorbis stream of the process so far (whole-file decodes read
    // through a stream too): what a load or a frame decoded can be checked by the difference.
    static int64_t decodedFrames();

private:
    struct File;  // libvorbisfile's state and the source it reads
    explicit OggVorbisStream(std::unique_ptr<File> file);
    static std::unique_ptr<OggVorbisStream> finishOpening(std::unique_ptr<File> file, std::string& error);

    std::unique_ptr<File> file_;
    int channels_ = 0;
    int frequency_ = 0;
    int64_t frames_ = 0;
    std::string error_;
};

}  // namespace engine
