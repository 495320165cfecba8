#pragma once
// An offscreen picture: a framebuffer with an RGBA colour texture (sampled later: render
// textures, the colour grade's input) and, when asked, a depth buffer. Private to the backend.
#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/assets/rgba_image.h"

namespace engine::sdl_gl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes) the storage when the size or the format changed.
    void ensure(int width, int height, bool depth, bool halfFloat = false);
    void bind() const;
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return framebuffer_ != 0; }
    // The colour as RGBA bytes, rows from the top.
    RgbaImage read() const;
    void release();

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool hasDepth_ = false;
    bool halfFloat_ = false;
};

}  // namespace engine::sdl_gl
