#pragma once
// StreamedPlayback: the decoding side of a voice that plays a streamed clip. The device plays a
// short queue of chunks; this hands it the next chunk (wrapping to the start when the voice loops,
// so a loop has no gap), remembers where in the clip each queued chunk starts, and so answers
// where playback is from the device's offset into its queue. Backend-neutral: OpenAlAudio feeds
// its buffer queue from it; tests drive it directly.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class StreamedPlayback {
public:
    // `frames`: the clip's length (the stream must hold that many).
    StreamedPlayback(std::unique_ptr<AudioStream> stream, int64_t frames);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t frames() const { return frames_; }

    // Whether the next chunks wrap around to the start at the end. Turning it on after the last
    // chunk was handed out lets decoding go on from the start.
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }

    // Decodes the next chunk, at most `maxFrames` frames, into `out` (resized to fit) and queues it.
    // Answers its frames; 0 once a voice that does not loop has had everything (or the stream failed).
    int64_t nextChunk(std::vector<int16_t>& out, int64_t maxFrames);
    // The device is done with the oldest queued chunk.
    void chunkPlayed();
    // Forgets the queue; the next chunk starts at `frame` of the clip (clamped to it).
    void restartAt(int64_t frame);

    // Where in the clip (in frames) playback is, `offset` frames into the oldest queued chunk.
    int64_t positionAt(int64_t offset) const;
    size_t queuedChunks() const { return queue_.size(); }
    // Every chunk there is has been handed out (a voice that does not loop, at its end).
    bool exhausted() const { return exhausted_; }
    // What went wrong with the stream, if anything.
    const std::string& error() const { return stream_->error(); }

private:
    struct Chunk {
        int64_t start;   // its first frame in the clip
        int64_t frames;
    };

    std::unique_ptr<AudioStream> stream_;
    int channels_;
    int frequency_;
    int64_t frames_;
    bool loop_ = false;
    int64_t next_ = 0;        // where the next chunk starts
    int64_t streamAt_ = 0;    // where the stream stands
    bool exhausted_ = false;
    bool broken_ = false;     // the file failed or ended early: the voice ends for good
    std::deque<Chunk> queue_;
};

}  // namespace engine
