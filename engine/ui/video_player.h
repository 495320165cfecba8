#pragma once
// VideoPlayer: plays a video file of the content (videos/<clip>) into a raw image of the
// interface, on the real clock, through the installed video backend. `play()` prepares the video
// when it is not yet (opening it and reading on until the first frame is known; that may take
// frames), then shows each frame when it is due; when the last frame has had its time the player
// stops. A video that fails (a missing file, a damaged stream) stops the player and is reported
// once to the error listeners with its reason.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color32.h"
#include "engine/ui/raw_image.h"

namespace engine {

class Texture2D;
class VideoStream;

class VideoPlayer final : public Component {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void videoError(VideoPlayer& player, const std::string& message) = 0;
    };

    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& clip() const { return clip_; }
    void setClip(std::string clip);
    RawImage* targetImage() const { return targetImage_.get(); }
    void setTargetImage(RawImage* image) { targetImage_ = image; }

    // Opens the clip when it is not open yet and reads on toward its first frame.
    void prepare();
    // Prepares if needed and plays from where it is (the start for a fresh clip).
    void play();
    // Stops and closes the clip; the next play starts again from its beginning.
    void stop();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // Seconds of the clip shown so far.
    double playTime() const { return playTime_; }
    // The error reported, if any.
    const std::string& error() const { return error_; }
    // The picture the frames are written to (null before the first prepare).
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    void addCallback(Callback* listener) { callbacks_.add(listener); }
    void removeCallback(Callback* listener) { callbacks_.remove(listener); }

    void start() override;
    void update() override;
    void onDisable() override;

    template <typename F>
    static void declareFields(F& f) {
        f.field("clip", &VideoPlayer::clip_)
            .field("playOnAwake", &VideoPlayer::playOnAwake_)
            .field("targetImage", &VideoPlayer::targetImage_);
        f.operation("play", &VideoPlayer::play).operation("stop", &VideoPlayer::stop).operation("prepare", &VideoPlayer::prepare);
    }

private:
    // Reads the stream's state: ready, failed.
    void poll();
    // By value: the message may be the stream's own, which goes here.
    void fail(std::string message);

    std::string clip_;
    bool playOnAwake_ = false;
    Ref<RawImage> targetImage_;
    std::unique_ptr<VideoStream> stream_;
    std::shared_ptr<Texture2D> texture_;
    std::vector<Color32> pixels_;
    bool prepared_ = false;
    bool playing_ = false;
    bool wantsPlay_ = false;
    double playTime_ = 0;
    std::string error_;
    CallbackList<Callback> callbacks_;
};

}  // namespace engine
