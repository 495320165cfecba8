#pragma once
// A material that content names as an asset ({"asset": "materials/wooden_sword"}, the file
// content/assets/materials/wooden_sword.json):
//
//   {"shader": "Standard",
//    "colors": {"_Color": "#b07a44"},
//    "floats": {"_Cull": 0},
//    "vectors": {"_MainTex_ST": [2, 1, 0, 0]},
//    "textures": {"_MainTex": {"asset": "textures/wood_grain"}},
//    "keywords": ["_EMISSION"],
//    "renderQueue": 3000}
//
// Every field may be left out. `shader` is one of kShaderNames (the ones the backends draw);
// `renderQueue` -1 takes the shader's queue, and queues above 2500 draw blended, after the
// opaque ones. Texture names are texture assets of content/assets/textures.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/assets/named_values.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"

namespace engine {

class ReadContext;
class TextureAsset;

class MaterialAsset final : public Asset {
public:
    // The shaders content may name: what the backends know how to draw. "Standard" is lit; the
    // "Unlit/", "UI/", "Sprites/", "Particles/" and "Skybox/" ones are not.
    static constexpr std::string_view kShaderNames[] = {"Standard",       "Unlit/Color",     "Unlit/Texture",
                                                        "Unlit/Transparent", "UI/Default",   "Sprites/Default",
                                                        "Particles/Standard Unlit", "Skybox/Gradient"};
    static bool isShaderName(std::string_view name);

    std::string shader = Material::kDefaultShader;
    NamedValues<Color> colors;
    NamedValues<float> floats;
    NamedValues<Vector4> vectors;
    NamedValues<const TextureAsset*> textures;
    std::vector<std::string> keywords;
    int renderQueue = -1;

    // The shared material, made on first use: every renderer and field naming this asset draws
    // with this one object (Renderer::material() gives a renderer its private copy). Named after
    // the asset ("wooden_sword"); its source() is this asset.
    std::shared_ptr<Material> material() const;

    // A texture entry set to null.
    void check(ReadContext& context) const;

    static void declareFields(Fields<MaterialAsset>& f);

private:
    mutable std::shared_ptr<Material> material_;
};

}  // namespace engine
