#pragma once
// A named picture cut from a texture: interface icons, hearts, resource kinds. Shared by the
// images that show it (std::shared_ptr<const Sprite>).
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/math/vector2.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // The part of the texture, in pixels from its bottom-left; an empty rectangle means all of it.
    Rect textureRect;
    Vector2 pivot{0.5f, 0.5f};
    // The sprite asset content named it by, if any (how a sprite field is written back).
    const Asset* source = nullptr;

    // The part of the texture in texture coordinates (0..1); all of it without a texture.
    Rect uvRect() const {
        if (!texture || textureRect.width <= 0.0f || textureRect.height <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        return {textureRect.x / w, textureRect.y / h, textureRect.width / w, textureRect.height / h};
    }
};

}  // namespace engine
