/*
 * Turns a material read from content into the Material that renderers draw with. The field checks
 * and check() report bad shader names, queues and null textures to the read context; material()
 * builds one Material from the fields on its first call and keeps it. Because that object is
 * cached, fields changed after the first call don't reach it.
 */
#include "engine/render/material_asset.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/quoted.h"
#include "engine/assets/read_context.h"
#include "engine/render/texture_asset.h"

namespace engine {
namespace {

void checkShader(const std::string& name, ReadContext& context) {
    if (MaterialAsset::isShaderName(name)) return;
    std::string known;
    for (std::string_view shader : MaterialAsset::kShaderNames) {
        if (!known.empty()) known += ", ";
        known += shader;
    }
    context.error("no shader " + quoteValue(name) + "; the shaders are " + known);
}

void checkQueue(const int& queue, ReadContext& context) {
    // Both ends are allowed: -1 and 5000 pass, -2 and 5001 are reported.
    if (queue < -1 || queue > 5000) context.error("a render queue is -1 (the shader's) or 0 to 5000, got " + std::to_string(queue));
}

}  // namespace

bool MaterialAsset::isShaderName(std::string_view name) {
    return std::find(std::begin(kShaderNames), std::end(kShaderNames), name) != std::end(kShaderNames);
}

void MaterialAsset::check(ReadContext& context) const {
    // Goes on after an error, so every null entry is reported, each under its own name.
    for (const auto& [name, texture] : textures) {
        if (texture) continue;
        ReadContext::Step field(context, "textures");
        ReadContext::Step entry(context, name);
        context.error("names no texture: leave the entry out instead");
    }
}

std::shared_ptr<Material> MaterialAsset::material() const {
    if (material_) return material_;
    auto made = std::make_shared<Material>(shader);
    made->setName(std::string(assetName()));
    made->setSource(this);
    for (const auto& [name, value] : colors) made->setColor(name, value);
    for (const auto& [name, value] : floats) made->setFloat(name, value);
    for (const auto& [name, value] : vectors) made->setVector(name, value);
    for (const auto& [name, texture] : textures) {
        // Storing a null pointer would still add an entry, and hasProperty would then say the
        // texture is set.
        if (texture) made->setTexture(name, texture->texture());
    }
    for (const std::string& keyword : keywords) made->enableKeyword(keyword);
    made->setRenderQueue(renderQueue);
    material_ = std::move(made);
    return material_;
}

void MaterialAsset::declareFields(Fields<MaterialAsset>& f) {
    f.field("shader", &MaterialAsset::shader, &checkShader)
        .field("colors", &MaterialAsset::colors)
        .field("floats", &MaterialAsset::floats)
        .field("vectors", &MaterialAsset::vectors)
        .field("textures", &MaterialAsset::textures)
        .field("keywords", &MaterialAsset::keywords)
        .field("renderQueue", &MaterialAsset::renderQueue, &checkQueue);
}

}  // namespace engine
