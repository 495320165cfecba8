#pragma once
// The blended post-processing a camera draws with. Starting from the neutral values, each volume
// that applies (enabled, on an active object, layer in the mask, some influence at the point)
// blends its enabled effects' overridden values over the result by its influence, lowest
// priority first: value = lerp(value, volume's value, influence). An effect is on in the result
// when some applying volume has it on.
#include <cstdint>

#include "engine/core/layers.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;

struct PostProcessSettings {
    bool active = false;  // the camera has an enabled PostProcessLayer: the stack is drawn
    bool vignetteEnabled = false;
    float vignetteIntensity = 0.0f;
    Color vignetteColor = Color::black();
    Vector2 vignetteCenter{0.5f, 0.5f};
    float vignetteSmoothness = 0.2f;
    bool colorGradingEnabled = false;
    float exposure = 0.0f;
    float contrast = 1.0f;
    float saturation = 1.0f;
    Color tint = Color::white();
};

class PostProcessing {
public:
    // The blend of the volumes on the layers in `layerMask` at `point` (active stays false).
    static PostProcessSettings evaluate(const Vector3& point, uint32_t layerMask = Layers::kAll);
    // The camera's blend: through its PostProcessLayer when it has an enabled one (active true);
    // otherwise every layer at the camera's position, with active false. Neutral for nullptr.
    static PostProcessSettings forCamera(const Camera* camera);
    // The main camera's blended vignette intensity (0 without a main camera).
    static float vignetteIntensity();
};

}  // namespace engine
