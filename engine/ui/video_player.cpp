/*
 * Runs one open video stream through preparing, playing and finishing, and copies its due frames
 * into a texture shared with the target image. wantsPlay_ remembers a request made before the
 * stream is ready, and poll() turns it into playing_ once it is. Errors end in fail(), which
 * closes the stream.
 */
#include "engine/ui/video_player.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/video_backend.h"
#include "engine/render/texture_2d.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setClip(std::string clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void VideoPlayer::prepare() {
    if (!stream_) {
        error_.clear();
        playTime_ = 0;
        stream_ = videoBackend().open(clip_);
    }
    poll();
}

void VideoPlayer::play() {
    // Set before prepare(), whose poll() starts a stream that is already prepared at once.
    wantsPlay_ = true;
    prepare();
}

void VideoPlayer::stop() {
    stream_.reset();
    prepared_ = false;
    playing_ = false;
    wantsPlay_ = false;
    playTime_ = 0;
}

void VideoPlayer::poll() {
    if (!stream_) return;
    if (!stream_->error().empty()) return fail(stream_->error());
    if (!prepared_ && stream_->prepare()) {
        prepared_ = true;
        // A clip of the same size reuses the texture, so holders of the pointer keep seeing
        // current frames.
        if (!texture_ || texture_->width() != stream_->width() || texture_->height() != stream_->height()) {
            texture_ = std::make_shared<Texture2D>(stream_->width(), stream_->height(), clip_);
        }
        if (RawImage* image = targetImage_.get()) image->setTexture(texture_);
    }
    if (prepared_ && wantsPlay_) playing_ = true;
}

void VideoPlayer::fail(std::string message) {
    // prepare() clears error_ when it opens a stream, so a failed retry is reported again.
    const bool firstReport = error_.empty();
    error_ = message;
    playing_ = false;
    wantsPlay_ = false;
    prepared_ = false;
    stream_.reset();
    if (firstReport) callbacks_.notify([&](Callback& listener) { listener.videoError(*this, message); });
}

void VideoPlayer::start() {
    if (playOnAwake_) play();
}

void VideoPlayer::update() {
    if (!stream_) return;
    if (!prepared_) {
        poll();
        return;
    }
    if (!playing_) return;
    playTime_ += time().unscaledDeltaTime;
    if (stream_->advanceTo(playTime_, pixels_)) {
        texture_->setPixels(pixels_);
    }
    if (!stream_->error().empty()) return fail(stream_->error());
    if (stream_->finished()) {
        playing_ = false;
        wantsPlay_ = false;
    }
}

// The stream and playTime_ stay, so a later play() goes on from the same second.
void VideoPlayer::onDisable() { playing_ = false; }

}  // namespace engine
