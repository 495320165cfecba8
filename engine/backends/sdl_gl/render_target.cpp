/*
 * Holds an offscreen framebuffer with a colour texture and, if asked for, a depth renderbuffer,
 * and copies its pixels back into an image. ensure() makes it or remakes it when the size or
 * format changes, and must run before bind() and read() are of use.
 */
#include "engine/backends/sdl_gl/detail/render_target.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine::sdl_gl {

RenderTarget::~RenderTarget() { release(); }

// The names are zeroed after deletion, so a second call, such as the destructor's, deletes
// nothing.
void RenderTarget::release() {
    if (!gl::functionsLoaded()) return;
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    if (color_) gl::DeleteTextures(1, &color_);
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    depth_ = color_ = framebuffer_ = 0;
    width_ = height_ = 0;
}

void RenderTarget::ensure(int width, int height, bool depth, bool halfFloat) {
    // GL does not accept a framebuffer attachment without width or height, so an empty size
    // becomes 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // On a match nothing is bound, while a rebuild leaves the new framebuffer bound. Callers
    // should not count on either and call bind().
    if (valid() && width == width_ && height == height_ && depth == hasDepth_ && halfFloat == halfFloat_) return;
    release();
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    halfFloat_ = halfFloat;
    gl::GenTextures(1, &color_);
    gl::BindTexture(GL_TEXTURE_2D, color_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, halfFloat ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                   halfFloat ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps. This texture has level 0 only and could not
    // be sampled properly with it.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth) {
        gl::GenRenderbuffers(1, &depth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // A failure is only logged; the names and sizes stay set.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("An offscreen picture of " + std::to_string(width) + "x" + std::to_string(height) +
                   " could not be made");
    }
}

void RenderTarget::bind() const { gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

RgbaImage RenderTarget::read() const {
    RgbaImage image(width_, height_);
    if (!valid()) return image;
    bind();
    // Rows must arrive without padding to match the image. With an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.pixels.size());
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures from the top.
    const size_t row = static_cast<size_t>(width_) * 4;
    // With a height of 3, row 0 of the image comes from row 2 of what GL returned, and row 2 from
    // row 0.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&image.pixels[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
    }
    return image;
}

}  // namespace engine::sdl_gl
