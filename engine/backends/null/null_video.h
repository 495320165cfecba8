#pragma once
// NullVideo: the video backend of tests and of headless runs. Nothing is decoded; each stream
// behaves as the backend's mode says, at once, so a test can take every path of a player:
//   - Ends: ready at once with a 2 × 2 grey picture, shows it and is over at the first advance;
//   - Fails: fails at open with "null video: the stream was told to fail";
//   - NeverStarts: never becomes ready and never fails (a stalled device).
// The names of the files asked for are recorded.
#include <string>
#include <vector>

#include "engine/platform/video_backend.h"

namespace engine {

class NullVideo final : public VideoBackend {
public:
    enum class Mode { Ends, Fails, NeverStarts };
    static constexpr const char* kFailure = "null video: the stream was told to fail";

    explicit NullVideo(Mode mode = Mode::Ends) : mode_(mode) {}

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    const std::vector<std::string>& opened() const { return opened_; }

    std::unique_ptr<VideoStream> open(const std::string& name) override;

private:
    Mode mode_;
    std::vector<std::string> opened_;
};

}  // namespace engine
