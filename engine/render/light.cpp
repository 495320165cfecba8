/*
 * Enabled lights join a static registry, and both forms of allLights() give a snapshot of it. The
 * setters here clamp their values on the way in.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/render/component_registry.h"

namespace engine {
namespace {

ComponentRegistry<Light>& registry() {
    // Built on first use, so it does not depend on the order in which other files' statics are
    // initialised.
    static ComponentRegistry<Light> lights;
    return lights;
}

}  // namespace

std::vector<Light*> Light::allLights() { return registry().live(); }
void Light::allLights(std::vector<Light*>& out) { registry().liveInto(out); }

void Light::onEnable() { registry().add(this); }
void Light::onDisable() { registry().remove(this); }

void Light::setSpotAngle(float degrees) { spotAngle_ = std::clamp(degrees, 1.0f, 179.0f); }
void Light::setShadowStrength(float strength) { shadowStrength_ = std::clamp(strength, 0.0f, 1.0f); }

}  // namespace engine
