#pragma once
// Sprite fields (std::shared_ptr<const Sprite>, as images and resource icons hold them) are
// written in content as a sprite asset: {"asset": "sprites/gem"}, or null for none.
#include <memory>

#include "engine/assets/reference_codecs.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_asset.h"

namespace engine {

template <>
struct Codec<std::shared_ptr<const Sprite>> : PlainCodec<std::shared_ptr<const Sprite>> {
    static std::string describe() { return "{\"asset\": \"sprites/id\"} or null"; }
    static void read(const ValueReader& value, std::shared_ptr<const Sprite>& out, ReadContext& context) {
        const SpriteAsset* asset = nullptr;
        const size_t errorsBefore = context.errorCount();
        Codec<const SpriteAsset*>::read(value, asset, context);
        if (context.errorCount() != errorsBefore) return;
        out = asset ? asset->sprite() : nullptr;
    }
    // Sprites made in code have no asset to name, and are written as null.
    static void write(const std::shared_ptr<const Sprite>& value, ValueWriter& writer, WriteContext& context) {
        const auto* asset = value ? dynamic_cast<const SpriteAsset*>(value->source) : nullptr;
        Codec<const SpriteAsset*>::write(asset, writer, context);
    }
};

}  // namespace engine
