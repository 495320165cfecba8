/*
 * Cuts a stream into chunks and turns a device offset back into a clip position. nextChunk decodes
 * from next_ and queues each chunk's start and length; chunkPlayed drops the oldest, so positionAt
 * can count from the front of the queue.
 */
#include "engine/audio/streamed_playback.h"

#include <algorithm>
#include <cassert>

namespace engine {

StreamedPlayback::StreamedPlayback(std::unique_ptr<AudioStream> stream, int64_t frames)
    : stream_(std::move(stream)), frames_(std::max<int64_t>(frames, 0)) {
    assert(stream_ && "StreamedPlayback needs a stream");
    channels_ = stream_->channels();
    frequency_ = stream_->frequency();
}

int64_t StreamedPlayback::nextChunk(std::vector<int16_t>& out, int64_t maxFrames) {
    if (exhausted_ && loop_ && !broken_) {  // looping again after the end: from the start
        exhausted_ = false;
        next_ = 0;
    }
    if (exhausted_ || maxFrames <= 0) {
        out.clear();
        return 0;
    }
    out.resize(static_cast<size_t>(maxFrames * channels_));
    const int64_t start = next_;
    int64_t got = 0;
    while (got < maxFrames) {
        if (next_ >= frames_) {  // the end of the clip
            // An empty clip ends even when looping, or this loop would wrap to 0 forever.
            if (!loop_ || frames_ == 0) {
                exhausted_ = true;
                break;
            }
            next_ = 0;
        }
        // Only a wrap or a restart makes the two differ, so chunks in sequence are decoded without
        // seeking.
        if (streamAt_ != next_) {
            if (!stream_->seek(next_)) {
                exhausted_ = true;
                broken_ = true;
                break;
            }
            streamAt_ = next_;
        }
        const int64_t want = std::min(maxFrames - got, frames_ - next_);
        const int64_t read = stream_->read(out.data() + got * channels_, want);
        got += read;
        next_ += read;
        streamAt_ += read;
        if (read < want) {
            // The file ended early or failed: what was decoded plays, then the voice ends.
            exhausted_ = true;
            broken_ = true;
            break;
        }
    }
    out.resize(static_cast<size_t>(got * channels_));
    if (got > 0) queue_.push_back({start, got});
    return got;
}

void StreamedPlayback::chunkPlayed() {
    if (!queue_.empty()) queue_.pop_front();
}

void StreamedPlayback::restartAt(int64_t frame) {
    queue_.clear();
    next_ = std::clamp<int64_t>(frame, 0, frames_);
    // A restart revives a voice that reached its end, but not one whose stream broke.
    exhausted_ = broken_;
}

int64_t StreamedPlayback::positionAt(int64_t offset) const {
    for (const Chunk& chunk : queue_) {
        // A looping chunk may cross the end: in a 100-frame clip, a chunk from 80 at offset 30
        // gives 110 % 100 = 10.
        if (offset < chunk.frames) return frames_ > 0 ? (chunk.start + offset) % frames_ : 0;
        offset -= chunk.frames;
    }
    return frames_ > 0 ? next_ % frames_ : 0;
}

}  // namespace engine
