#pragma once
// A texture that cameras draw into (reduced-resolution rendering, the wipe's frozen picture, the
// pause screen's blur targets). `create` asks the backend for the storage and `release` frees it;
// the handle itself stays valid, and a released texture is made again when it is next drawn into.
#include <string>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    enum class Format {
        Default,   // the backend's usual 8-bit RGBA
        ARGB32,    // 8 bits per channel
        ARGBHalf,  // 16-bit float per channel
        Depth,     // depth only
    };

    // Depth bits are 0, 16 or 24 (anything else is taken as 24).
    RenderTexture(int width, int height, int depthBits = 24, Format format = Format::Default, std::string name = {});

    int depthBits() const { return depthBits_; }
    Format format() const { return format_; }

    bool isCreated() const { return created_; }
    void create();
    void release();

private:
    int depthBits_;
    Format format_;
    bool created_ = false;
};

}  // namespace engine
