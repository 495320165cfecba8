/*
 * Flips a render texture between created and released, calling touch() only when the state really
 * changes, so a repeated create or release does nothing.
 */
#include "engine/render/render_texture.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, Format format, std::string name)
    : Texture(width, height, std::move(name)),
      depthBits_(depthBits == 0 || depthBits == 16 ? depthBits : 24),
      format_(format) {}

void RenderTexture::create() {
    if (created_) return;
    created_ = true;
    touch();
}

void RenderTexture::release() {
    if (!created_) return;
    created_ = false;
    touch();
}

}  // namespace engine
