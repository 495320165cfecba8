#pragma once
// Material fields (std::shared_ptr<Material>, as renderers hold their shared materials, or
// std::shared_ptr<const Material>) name a content material: {"asset": "materials/orb"}, or null
// for none. Every field naming one asset gets the same shared Material (MaterialAsset::material).
#include <memory>
#include <type_traits>

#include "engine/assets/reference_codecs.h"
#include "engine/render/material.h"
#include "engine/render/material_asset.h"

namespace engine {

template <typename M>
    requires std::is_same_v<std::remove_const_t<M>, Material>
struct Codec<std::shared_ptr<M>> : PlainCodec<std::shared_ptr<M>> {
    static std::string describe() { return "{\"asset\": \"materials/id\"} or null"; }
    static void read(const ValueReader& value, std::shared_ptr<M>& out, ReadContext& context) {
        const MaterialAsset* asset = nullptr;
        const size_t errorsBefore = context.errorCount();
        Codec<const MaterialAsset*>::read(value, asset, context);
        if (context.errorCount() != errorsBefore) return;
        out = asset ? asset->material() : nullptr;
    }
    // Materials made in code, and private copies, have no asset to name: they are written as null.
    static void write(const std::shared_ptr<M>& value, ValueWriter& writer, WriteContext& context) {
        const auto* asset = value ? dynamic_cast<const MaterialAsset*>(value->source()) : nullptr;
        Codec<const MaterialAsset*>::write(asset, writer, context);
    }
};

}  // namespace engine
