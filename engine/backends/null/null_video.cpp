/*
 * Hands out canned streams: the backend's mode is read once, at open, so a later setMode leaves
 * streams already open as they were.
 */
#include "engine/backends/null/null_video.h"

namespace engine {
namespace {

class NullVideoStream final : public VideoStream {
public:
    explicit NullVideoStream(bool starts) : starts_(starts) {}

    bool prepare() override { return starts_; }
    int width() const override { return starts_ ? 2 : 0; }
    int height() const override { return starts_ ? 2 : 0; }
    bool advanceTo(double, std::vector<Color32>& pixels) override {
        // One picture per stream: the first advance fills it whatever the time asked for, later
        // ones answer false.
        if (!starts_ || finished_) return false;
        pixels.assign(4, Color32(128, 128, 128));
        finished_ = true;
        return true;
    }
    bool finished() const override { return finished_; }
    const std::string& error() const override { return error_; }

private:
    bool starts_;
    bool finished_ = false;
    std::string error_;
};

}  // namespace

std::unique_ptr<VideoStream> NullVideo::open(const std::string& name) {
    // Noted before the mode is looked at, so failed opens are listed too.
    opened_.push_back(name);
    if (mode_ == Mode::Fails) return std::make_unique<FailedVideoStream>(kFailure);
    return std::make_unique<NullVideoStream>(mode_ == Mode::Ends);
}

}  // namespace engine
