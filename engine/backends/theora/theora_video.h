#pragma once
// TheoraVideo: plays Ogg Theora files (.ogv) from a folder through Debian's libtheoradec and
// libogg, small C libraries already beside the Vorbis decoder the sounds use. Only the first
// Theora stream of a file is shown; any other streams are skipped. Files are read whole when
// opened (title videos are a few hundred kilobytes).
#include <filesystem>
#include <memory>

#include "engine/platform/video_backend.h"

namespace engine {

class TheoraVideo final : public VideoBackend {
public:
    // Names are looked up in `folder` (the content's videos/).
    explicit TheoraVideo(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::unique_ptr<VideoStream> open(const std::string& name) override;

    // Opens a file by its path.
    static std::unique_ptr<VideoStream> openFile(const std::filesystem::path& file);

private:
    std::filesystem::path folder_;
};

}  // namespace engine
