/*
 * Finds the running scene's settings and computes ambient light and fog from them. find keeps the
 * last component it found and searches the scene again when that one no longer fits; current
 * builds on it and adds a component when the search fails. The two colour and fog functions read
 * just the component's own fields.
 */
#include "engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {
namespace {

Ref<RenderSettings>& cached() {
    static Ref<RenderSettings> last;
    return last;
}

}  // namespace

RenderSettings* RenderSettings::find() {
    if (!Engine::hasCurrent()) return nullptr;
    Scene& running = Engine::current().scene();
    RenderSettings* settings = cached().get();
    // A cached component can outlive its turn as the running scene's, so its scene is compared as
    // well.
    if (settings && &settings->gameObject().scene() == &running) return settings;
    // Inactive objects count too: the settings hold data, not behaviour.
    settings = running.findObjectOfType<RenderSettings>(true);
    // A failed search stores null, so the next call searches again.
    cached() = settings;
    return settings;
}

RenderSettings& RenderSettings::current() {
    if (RenderSettings* settings = find()) return *settings;
    RenderSettings* made = Engine::current().scene().createObject(kObjectName)->addComponent<RenderSettings>();
    cached() = made;
    return *made;
}

Color RenderSettings::ambientColor(const Vector3& normal) const {
    Color color = ambientSky_;
    if (ambientMode_ == AmbientMode::Trilight) {
        // A normal with y = 0.5 gets an even mix of equator and sky; y = -1 gets pure ground.
        color = normal.y >= 0.0f ? Color::lerp(ambientEquator_, ambientSky_, normal.y)
                                 : Color::lerp(ambientEquator_, ambientGround_, -normal.y);
    }
    // Intensity scales the colour while alpha stays as it was.
    return (color * ambientIntensity_).withAlpha(color.a);
}

float RenderSettings::fogFactor(float distance) const {
    if (!fog_) return 1.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode_) {
        case FogMode::Linear:
            // An empty or reversed range becomes a hard step at the start distance, which also
            // avoids dividing by zero below.
            if (fogEnd_ <= fogStart_) return distance < fogStart_ ? 1.0f : 0.0f;
            // From 0 to 300, a distance of 75 leaves 0.75.
            return std::clamp((fogEnd_ - distance) / (fogEnd_ - fogStart_), 0.0f, 1.0f);
        case FogMode::Exponential:
            return std::exp(-distance * fogDensity_);
        case FogMode::ExponentialSquared: {
            const float d = distance * fogDensity_;
            return std::exp(-d * d);
        }
    }
    return 1.0f;
}

}  // namespace engine
