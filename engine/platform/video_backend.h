#pragma once
// Video decoding, as the platform offers it: a backend opens a video file by name and answers a
// stream that decodes frame by frame to RGBA pixels. Game code never opens streams itself; the
// VideoPlayer component (engine/ui) does, through `videoBackend()`, which the services object
// installs (Ogg Theora files in the content's videos/ folder; the null backend in tests).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service_slot.h"
#include "engine/math/color32.h"

namespace engine {

class VideoStream {
public:
    virtual ~VideoStream() = default;

    // Reads on until the picture's size and first frame are known; false while not yet (and for
    // good once the stream failed).
    virtual bool prepare() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Decodes every frame due by `seconds` of play and writes the last of them into `pixels`
    // (width × height, rows from the bottom, as textures hold them); answers whether the picture
    // changed. Frames are never skipped in decoding, only in showing.
    virtual bool advanceTo(double seconds, std::vector<Color32>& pixels) = 0;
    // The last frame has been shown.
    virtual bool finished() const = 0;
    // Why the stream failed; empty while it has not. A failed stream stays failed.
    virtual const std::string& error() const = 0;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // Never null: a file that cannot be opened answers a stream that has failed with the reason.
    virtual std::unique_ptr<VideoStream> open(const std::string& name) = 0;
};

ServiceSlot<VideoBackend>& videoBackendSlot();
// The installed backend; stops the program naming "video backend" when none is.
inline VideoBackend& videoBackend() { return videoBackendSlot().get(); }

// A stream that failed before it began (a missing file, a format the backend cannot read).
class FailedVideoStream final : public VideoStream {
public:
    explicit FailedVideoStream(std::string error) : error_(std::move(error)) {}
    bool prepare() override { return false; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    bool advanceTo(double, std::vector<Color32>&) override { return false; }
    bool finished() const override { return false; }
    const std::string& error() const override { return error_; }

private:
    std::string error_;
};

}  // namespace engine
