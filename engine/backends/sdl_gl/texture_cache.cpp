/*
 * Maps engine textures to GL textures and render targets. Entries are keyed by address and also
 * hold a weak reference to their owner, which tells a live texture from a new one at the same
 * address. The get method uploads images when their version changes, target prepares a render
 * texture for drawing, and collect drops entries that are no longer needed. Whatever cannot be
 * sampled yet is replaced by a shared white texture.
 */
#include "engine/backends/sdl_gl/detail/texture_cache.h"

#include "engine/render/texture_2d.h"

namespace engine::sdl_gl {
namespace {

GLint wrapOf(Texture::WrapMode mode) {
    switch (mode) {
        case Texture::WrapMode::Repeat: return GL_REPEAT;
        case Texture::WrapMode::Clamp: return GL_CLAMP_TO_EDGE;
        case Texture::WrapMode::Mirror: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

}  // namespace

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this setting the single-level texture
    // would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    if (!gl::functionsLoaded()) return;
    for (auto& [key, entry] : entries_) free(entry);
    gl::DeleteTextures(1, &white_);
}

// Releases the GPU objects but leaves the entry in the map, so callers go on to erase or reset it.
void TextureCache::free(Entry& entry) {
    if (entry.texture) gl::DeleteTextures(1, &entry.texture);
    entry.texture = 0;
    entry.target.reset();
}

// Acts on whatever is bound to GL_TEXTURE_2D, so the entry's texture must be bound first. The
// recorded filter and wrap let later calls skip unchanged settings. Given mipmaps, Trilinear
// blends two levels while Bilinear picks the nearest one; Point never uses them.
void TextureCache::applySampling(Entry& entry, const Texture& texture, bool mipmaps) {
    entry.filter = texture.filterMode();
    entry.wrap = texture.wrapMode();
    const bool point = entry.filter == Texture::FilterMode::Point;
    GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
    if (mipmaps && entry.filter == Texture::FilterMode::Trilinear) minFilter = GL_LINEAR_MIPMAP_LINEAR;
    if (mipmaps && entry.filter == Texture::FilterMode::Bilinear) minFilter = GL_LINEAR_MIPMAP_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(entry.wrap));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(entry.wrap));
}

// Only the image path binds anything, and the early returns do not, so callers have to bind the
// returned name themselves.
GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white_;
    if (auto render = std::dynamic_pointer_cast<RenderTexture>(texture)) {
        // A render texture nobody has drawn into yet shows as white.
        auto found = entries_.find(texture.get());
        if (found == entries_.end() || found->second.owner.lock() != texture || !found->second.target) return white_;
        return found->second.target->colorTexture();
    }
    auto* image = dynamic_cast<Texture2D*>(texture.get());
    if (!image || !image->hasPixels()) return white_;
    Entry& entry = entries_[texture.get()];
    // A destroyed texture's address can be handed to a new one, and then the old owner no longer
    // locks to this pointer. A freshly inserted entry has no owner and takes the same path.
    if (entry.owner.lock() != texture) {
        free(entry);
        entry = Entry{};
        entry.owner = texture;
    }
    if (!entry.texture) gl::GenTextures(1, &entry.texture);
    gl::BindTexture(GL_TEXTURE_2D, entry.texture);
    if (entry.version != image->version()) {
        // Texture2D keeps its rows from the bottom, as GL does.
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       image->pixels().data());
        // The upload replaces level 0 only, so the smaller levels are rebuilt from it each time.
        gl::GenerateMipmap(GL_TEXTURE_2D);
        entry.version = image->version();
        applySampling(entry, *image, true);
    } else if (entry.filter != image->filterMode() || entry.wrap != image->wrapMode()) {
        applySampling(entry, *image, true);
    }
    return entry.texture;
}

RenderTarget& TextureCache::target(const std::shared_ptr<RenderTexture>& texture) {
    Entry& entry = entries_[texture.get()];
    if (entry.owner.lock() != texture) {
        free(entry);
        entry = Entry{};
        entry.owner = texture;
    }
    if (!entry.target) entry.target = std::make_unique<RenderTarget>();
    if (!texture->isCreated()) texture->create();
    entry.target->ensure(texture->width(), texture->height(), texture->depthBits() > 0,
                         texture->format() == RenderTexture::Format::ARGBHalf);
    // The colour texture has to be bound for applySampling. No mipmaps are built for it here,
    // hence the false: a mipmapped filter would need levels that were never made.
    gl::BindTexture(GL_TEXTURE_2D, entry.target->colorTexture());
    if (entry.filter != texture->filterMode() || entry.wrap != texture->wrapMode()) applySampling(entry, *texture, false);
    return *entry.target;
}

// Drops entries whose texture is gone, and those of render textures that have been released.
// References returned by target die with their entry, so they must not be kept across this call.
void TextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        std::shared_ptr<Texture> owner = it->second.owner.lock();
        auto* render = dynamic_cast<RenderTexture*>(owner.get());
        if (!owner || (render && !render->isCreated())) {
            // The GL name is deleted by hand in free, so it has to run before the entry is erased.
            free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl_gl
