/*
 * Turns the progress of the inherited animation run into a frame index and puts that texture on
 * the renderer's own material. Each step picks the frame, sets the texture, shows or hides the
 * renderer and, if asked, turns the object. An empty list ends the step before the material or the
 * rotation is touched.
 */
#include "game/foundation/flipbook_effect.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "game/foundation/required_reference.h"

namespace game {

void FlipbookEffect::declareFields(engine::Fields<FlipbookEffect>& f) {
    f.base<AnimationBehaviour>()
        .field("alwaysFaceCamera", &FlipbookEffect::alwaysFaceCamera)
        .field("renderer", &FlipbookEffect::renderer);
}

void FlipbookEffect::awake() {
    if (!renderer) renderer = getComponent<engine::Renderer>();
}

int FlipbookEffect::frameIndex(float progress) const {
    const int count = static_cast<int>(textures.size());
    if (count == 0) return -1;
    // With 4 frames, progress 0.5 gives frame 2. Progress 1 would give 4 and is held at 3, and a
    // negative progress is held at 0.
    return engine::mathf::clamp(engine::mathf::floorToInt(static_cast<float>(count) * progress), 0, count - 1);
}

engine::Material& FlipbookEffect::privateMaterial() {
    // The renderer keeps the copy it made, so this is one copy for the component's life.
    engine::Renderer& target = requireReference(renderer, "renderer");
    engine::Material* material = target.material();
    if (!material) throw std::runtime_error("the renderer has no material");
    return *material;
}

// The result is dropped: the call makes a renderer without a material throw when the run begins,
// not at its first step.
void FlipbookEffect::onAnimationBegin() { privateMaterial(); }

void FlipbookEffect::onAnimationProgress(float progress) {
    const int index = frameIndex(progress);
    if (index < 0) {
        // Nothing to show; said once rather than every frame.
        if (!warnedEmpty_) engine::log::warning("FlipbookEffect has no textures", &gameObject());
        warnedEmpty_ = true;
        return;
    }
    const std::shared_ptr<engine::Texture>& frame = textures[static_cast<size_t>(index)];
    privateMaterial().setMainTexture(frame);
    // A null entry acts as a blank frame: the renderer stays hidden until a step reaches a frame
    // with a picture.
    requireReference(renderer, "renderer").setEnabled(frame != nullptr);
    if (alwaysFaceCamera) faceCamera();
}

void FlipbookEffect::faceCamera() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 up = (camera->transform().position() - transform().position()).normalized();
    // The cross product makes forward perpendicular to up, so lookRotation can keep up exactly on
    // the line to the camera.
    const engine::Vector3 forward = engine::Vector3::cross(up, camera->transform().right());
    transform().setRotation(engine::Quaternion::lookRotation(forward, up));
}

}  // namespace game
