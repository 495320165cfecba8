#pragma once
// ShaderKeywordAnimation: drives one named shader property (`keyword`) of one material, as a
// float, a colour and/or a 4-vector (each kind switched on by its animate flag), unclamped.
//
// The material comes from the first source set among meshRenderer, skinnedMeshRenderer, image
// and rawImage (a renderer's slot `materialIndex`; an image has one). It is found once and kept.
// With `instantiateMaterial` it is first replaced by a private copy, written back into the
// renderer's slot, or made the image's own material.
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class ShaderKeywordAnimation : public AnimationBehaviour {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::RawImage> rawImage;
    int materialIndex = 0;
    bool instantiateMaterial = true;
    std::string keyword = "_Progress";
    bool animateFloat = false;
    float floatFromValue = 0.0f;
    float floatToValue = 1.0f;
    bool animateColor = false;
    engine::Color colorFromValue = engine::Color::white();
    engine::Color colorToValue = engine::Color::black();
    bool animateVector = false;
    engine::Vector4 vectorFromValue = engine::Vector4::zero();
    engine::Vector4 vectorToValue = engine::Vector4::one();

    // The material it drives (found, and copied when asked, on first use).
    engine::Material& targetMaterial();

    // The mesh renderer is always the one on this object, as level editing keeps it.
    void awake() override;

    static void declareFields(engine::Fields<ShaderKeywordAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    void apply(float floatValue, const engine::Color& colorValue, const engine::Vector4& vectorValue);
    std::shared_ptr<engine::Material> resolveFromRenderer(engine::Renderer& renderer);
    std::shared_ptr<engine::Material> resolveFromGraphic(engine::Graphic& graphic);

    std::shared_ptr<engine::Material> material_;
};

}  // namespace game
