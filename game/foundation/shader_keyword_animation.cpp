/*
 * Turns progress into float, colour and vector values and writes the enabled kinds to one
 * material. Both animation hooks go through apply, which asks targetMaterial for the material; the
 * first successful request finds it, copies it if asked, and stores it in material_.
 */
#include "game/foundation/shader_keyword_animation.h"

#include <stdexcept>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"

namespace game {

void ShaderKeywordAnimation::declareFields(engine::Fields<ShaderKeywordAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("meshRenderer", &ShaderKeywordAnimation::meshRenderer)
        .field("skinnedMeshRenderer", &ShaderKeywordAnimation::skinnedMeshRenderer)
        .field("image", &ShaderKeywordAnimation::image)
        .field("rawImage", &ShaderKeywordAnimation::rawImage)
        .field("materialIndex", &ShaderKeywordAnimation::materialIndex)
        .field("instantiateMaterial", &ShaderKeywordAnimation::instantiateMaterial)
        .field("keyword", &ShaderKeywordAnimation::keyword)
        .field("animateFloat", &ShaderKeywordAnimation::animateFloat)
        .field("floatFromValue", &ShaderKeywordAnimation::floatFromValue)
        .field("floatToValue", &ShaderKeywordAnimation::floatToValue)
        .field("animateColor", &ShaderKeywordAnimation::animateColor)
        .field("colorFromValue", &ShaderKeywordAnimation::colorFromValue)
        .field("colorToValue", &ShaderKeywordAnimation::colorToValue)
        .field("animateVector", &ShaderKeywordAnimation::animateVector)
        .field("vectorFromValue", &ShaderKeywordAnimation::vectorFromValue)
        .field("vectorToValue", &ShaderKeywordAnimation::vectorToValue);
}

// Replaces a reference to a renderer on another object with the one found here. If this object has
// none, meshRenderer ends up empty and targetMaterial moves on to the next source.
void ShaderKeywordAnimation::awake() {
    engine::MeshRenderer* current = meshRenderer.get();
    if (!current || &current->gameObject() != &gameObject()) meshRenderer = getComponent<engine::MeshRenderer>();
}

std::shared_ptr<engine::Material> ShaderKeywordAnimation::resolveFromRenderer(engine::Renderer& renderer) {
    std::vector<std::shared_ptr<engine::Material>> slots = renderer.sharedMaterials();
    // The negative test comes first because the cast would turn -1 into a huge index. With two
    // slots, index 2 throws, and so does a valid index whose slot is empty.
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= slots.size() || !slots[static_cast<size_t>(materialIndex)]) {
        throw std::runtime_error("the renderer has no material at index " + std::to_string(materialIndex));
    }
    std::shared_ptr<engine::Material>& slot = slots[static_cast<size_t>(materialIndex)];
    if (instantiateMaterial) {
        // slot refers into the local list, so this assignment also changes the list handed back to
        // the renderer on the next line.
        slot = slot->clone();
        renderer.setSharedMaterials(slots);
    }
    return slot;
}

std::shared_ptr<engine::Material> ShaderKeywordAnimation::resolveFromGraphic(engine::Graphic& graphic) {
    std::shared_ptr<engine::Material> own = graphic.sharedMaterialPointer();
    std::shared_ptr<engine::Material> used = own ? own : engine::Graphic::defaultMaterial();
    // Without a copy, the animation writes to the material the graphic already uses, which may be
    // the default one.
    if (!instantiateMaterial) return used;
    // An image has no slot list to write a copy back to: the copy becomes its own material.
    std::shared_ptr<engine::Material> copy = used->clone();
    graphic.setMaterial(copy);
    return copy;
}

engine::Material& ShaderKeywordAnimation::targetMaterial() {
    // Once found, the material is kept, so later changes to the sources, materialIndex or
    // instantiateMaterial have no effect. A failed search throws before material_ is assigned, so
    // the next call searches again.
    if (material_) return *material_;
    if (auto* renderer = meshRenderer.get()) {
        material_ = resolveFromRenderer(*renderer);
    } else if (auto* skinned = skinnedMeshRenderer.get()) {
        material_ = resolveFromRenderer(*skinned);
    } else if (auto* picture = image.get()) {
        material_ = resolveFromGraphic(*picture);
    } else if (auto* raw = rawImage.get()) {
        material_ = resolveFromGraphic(*raw);
    } else {
        throw std::runtime_error("none of meshRenderer, skinnedMeshRenderer, image and rawImage is set");
    }
    return *material_;
}

void ShaderKeywordAnimation::apply(float floatValue, const engine::Color& colorValue, const engine::Vector4& vectorValue) {
    engine::Material& material = targetMaterial();
    // All three kinds write to the same property name, so the flags have to suit the type of that
    // property.
    if (animateFloat) material.setFloat(keyword, floatValue);
    if (animateColor) material.setColor(keyword, colorValue);
    if (animateVector) material.setVector(keyword, vectorValue);
}

void ShaderKeywordAnimation::onAnimationProgress(float progress) {
    // Progress is not limited to 0..1: from 2 to 4 at progress 1.5 gives 5.
    apply(floatFromValue + (floatToValue - floatFromValue) * progress,
          engine::Color::lerpUnclamped(colorFromValue, colorToValue, progress),
          engine::Vector4::lerpUnclamped(vectorFromValue, vectorToValue, progress));
}

// Writes the exact end values of the direction played, so the result does not depend on the last
// progress value.
void ShaderKeywordAnimation::onAnimationDone() {
    if (playBack) {
        apply(floatFromValue, colorFromValue, vectorFromValue);
    } else {
        apply(floatToValue, colorToValue, vectorToValue);
    }
}

}  // namespace game
