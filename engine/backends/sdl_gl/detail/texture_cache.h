#pragma once
// Textures on the GPU: Texture2Ds that carry pixels (uploaded again when their version changes),
// the pictures of RenderTextures (made when a camera first draws into one, freed when released),
// and a white texture for everything else. Entries are kept by address with a weak handle, as
// meshes are. Private to the backend.
#include <memory>
#include <unordered_map>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/backends/sdl_gl/detail/render_target.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine::sdl_gl {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture to sample for `texture` (white for none, or for one without pixels).
    GLuint get(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return white_; }
    // Where a camera draws into `texture`, made or resized as needed.
    RenderTarget& target(const std::shared_ptr<RenderTexture>& texture);
    // Forgets textures nobody holds any more, and the storage of released render textures.
    void collect();

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint texture = 0;
        uint64_t version = ~0ull;
        Texture::FilterMode filter = Texture::FilterMode::Bilinear;
        Texture::WrapMode wrap = Texture::WrapMode::Repeat;
        std::unique_ptr<RenderTarget> target;  // render textures only
    };
    void applySampling(Entry& entry, const Texture& texture, bool mipmaps);
    void free(Entry& entry);

    GLuint white_ = 0;
    std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine::sdl_gl
