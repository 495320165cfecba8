/*
 * Keeps a texture at least 1 by 1 and raises its version on each resize, even to the same size.
 */
#include "engine/render/texture.h"

namespace engine {

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) { resize(width, height); }

void Texture::resize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    touch();
}

}  // namespace engine
