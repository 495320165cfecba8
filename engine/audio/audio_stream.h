#pragma once
// AudioStream: a sound decoded a piece at a time, for clips that play from their file instead of
// being held in memory (long music and ambience). A stream reads forward from where it stands;
// `seek` moves it. Each voice that plays a streamed clip has a stream of its own.
#include <cstdint>
#include <string>

namespace engine {

class AudioStream {
public:
    virtual ~AudioStream() = default;

    virtual int channels() const = 0;
    virtual int frequency() const = 0;
    // Decodes up to `frames` frames (interleaved 16-bit samples, `channels` per frame) into `out`
    // and answers how many it wrote: fewer only at the end of the sound or on a decoding error
    // (then `error` says what went wrong).
    virtual int64_t read(int16_t* out, int64_t frames) = 0;
    // Moves to `frame` (0 is the start); false when the stream cannot get there.
    virtual bool seek(int64_t frame) = 0;
    // Empty while the stream is sound.
    virtual const std::string& error() const = 0;
};

}  // namespace engine
