/*
 * Folds the volumes that apply at a point into one set of values. forCamera picks the point and
 * layer mask, from the camera's enabled layer component or else from the camera's own position;
 * evaluate sorts the volumes, skips those without effect and blends the rest in turn. Nothing is
 * cached, so each call walks the volumes again.
 */
#include "engine/render/post_processing.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/post_process_volume.h"

namespace engine {
namespace {

template <typename T>
void blend(T& into, const PostProcessParameter<T>& parameter, float t) {
    // With t = 0.25, an overridden exposure of 2 over a result of 0 gives 0.5; t = 1 replaces the
    // result.
    if (parameter.overrideState) into = into + (parameter.value - into) * t;
}

}  // namespace

PostProcessSettings PostProcessing::evaluate(const Vector3& point, uint32_t layerMask) {
    std::vector<PostProcessVolume*> volumes = PostProcessVolume::allVolumes();
    // Order decides the outcome: exposure 2 at full influence followed by 1 at half influence
    // gives 1.5, the reverse gives 2. The sort must be stable to keep enabling order among equal
    // priorities.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->priority() < b->priority(); });
    PostProcessSettings result;
    for (const PostProcessVolume* volume : volumes) {
        if (!volume->isActiveAndEnabled() || (layerMask & Layers::bit(volume->gameObject().layer())) == 0) continue;
        const float t = volume->influenceAt(point);
        if (t <= 0.0f) continue;
        // influenceAt returns 0 without a profile, so a positive t means this pointer is set.
        const PostProcessProfile& profile = *volume->sharedProfile();
        if (profile.vignette.enabled) {
            result.vignetteEnabled = true;
            blend(result.vignetteIntensity, profile.vignette.intensity, t);
            blend(result.vignetteColor, profile.vignette.color, t);
            blend(result.vignetteCenter, profile.vignette.center, t);
            blend(result.vignetteSmoothness, profile.vignette.smoothness, t);
        }
        if (profile.colorGrading.enabled) {
            result.colorGradingEnabled = true;
            blend(result.exposure, profile.colorGrading.exposure, t);
            blend(result.contrast, profile.colorGrading.contrast, t);
            blend(result.saturation, profile.colorGrading.saturation, t);
            blend(result.tint, profile.colorGrading.tint, t);
        }
    }
    return result;
}

PostProcessSettings PostProcessing::forCamera(const Camera* camera) {
    if (!camera) return {};
    const PostProcessLayer* layer = camera->getComponent<PostProcessLayer>();
    if (layer && layer->isActiveAndEnabled()) {
        PostProcessSettings settings = evaluate(layer->triggerPosition(), layer->volumeLayer());
        settings.active = true;
        return settings;
    }
    return evaluate(camera->transform().position());
}

float PostProcessing::vignetteIntensity() { return forCamera(Camera::main()).vignetteIntensity; }

}  // namespace engine
