/*
 * Drives the grey area through global shader values. Origins register themselves or come from the
 * level data; each update() picks one with chooseOrigin() and publishes its place, size and
 * textures, or publishes an empty area when there is none. Since the values are global and outlast
 * this component, onDisable() publishes the empty area too.
 */
#include "game/enemies/world_grey_controller.h"

#include <algorithm>
#include <limits>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/render/texture_asset.h"
#include "game/enemies/grey_origin.h"

namespace game {
namespace {

// Looked up once: the values are set every frame.
struct GreyProperties {
    int origin = engine::Shader::propertyToId("_GreyOrigin");
    int distance = engine::Shader::propertyToId("_GreyDistance");
    int fade = engine::Shader::propertyToId("_FadeDistance");
    int colors = engine::Shader::propertyToId("_ColorsTexture");
    int noise = engine::Shader::propertyToId("_GreyNoise");
};

const GreyProperties& properties() {
    // Built on the first call, so the ids are not looked up before something needs them.
    static const GreyProperties ids;
    return ids;
}

std::shared_ptr<engine::Texture> textureOf(const engine::TextureAsset* asset) {
    return asset ? asset->texture() : nullptr;
}

}  // namespace

// Registering the same origin twice is harmless. The order of registration matters, as it settles
// full ties in chooseOrigin().
void WorldGreyController::registerNewGreyOrigin(GreyOrigin& origin) {
    for (const engine::Ref<GreyOrigin>& known : origins) {
        if (known.get() == &origin) return;
    }
    origins.emplace_back(&origin);
}

GreyOrigin* WorldGreyController::chooseOrigin() {
    // Destroyed origins never come back: forget them, so a long level does not pile them up.
    std::erase_if(origins, [](const engine::Ref<GreyOrigin>& origin) { return !origin; });
    const engine::Camera* camera = engine::Camera::main();
    GreyOrigin* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Ref<GreyOrigin>& entry : origins) {
        GreyOrigin* origin = entry.get();
        // Inactive origins are passed over but stay in the list, so they can be chosen again once
        // active.
        if (!origin || !origin->gameObject().activeInHierarchy()) continue;
        // Squared distance is enough for comparing. Without a camera all distances are 0, so the
        // earliest origin of the lowest priority wins.
        const float distance =
            camera ? (origin->transform().position() - camera->transform().position()).sqrMagnitude() : 0.0f;
        // Lower priority first; at equal priority the nearer; at equal distance the earlier.
        if (!best || origin->priority < best->priority || (origin->priority == best->priority && distance < bestDistance)) {
            best = origin;
            bestDistance = distance;
        }
    }
    return best;
}

void WorldGreyController::update() {
    GreyOrigin* origin = chooseOrigin();
    chosen_ = engine::Ref<GreyOrigin>(origin);
    if (origin) {
        showOrigin(*origin);
    } else {
        showNoGrey();
    }
}

void WorldGreyController::onDisable() {
    // Cleared so that no origin counts as chosen while the controller is off.
    chosen_ = engine::Ref<GreyOrigin>();
    showNoGrey();
}

void WorldGreyController::showOrigin(const GreyOrigin& origin) const {
    const GreyProperties& ids = properties();
    engine::Shader::setGlobalVector(ids.origin, engine::Vector4(origin.transform().position(), 0.0f));
    // Pulled in by half the fade width: a radius of 10 with a fadeDistance of 4 gives 8.
    engine::Shader::setGlobalFloat(ids.distance, origin.radius() - 0.5f * fadeDistance);
    engine::Shader::setGlobalFloat(ids.fade, fadeDistance);
    engine::Shader::setGlobalTexture(ids.colors, textureOf(colorsTexture));
    engine::Shader::setGlobalTexture(ids.noise, textureOf(noise));
}

// Zero distance and zero fade stand for no grey area. The noise texture is left as last set, and
// the controller's own position takes the place of an origin.
void WorldGreyController::showNoGrey() const {
    const GreyProperties& ids = properties();
    engine::Shader::setGlobalTexture(ids.colors, textureOf(colorsTexture));
    engine::Shader::setGlobalVector(ids.origin, engine::Vector4(transform().position(), 0.0f));
    engine::Shader::setGlobalFloat(ids.distance, 0.0f);
    engine::Shader::setGlobalFloat(ids.fade, 0.0f);
}

void WorldGreyController::declareFields(engine::Fields<WorldGreyController>& f) {
    f.field("fadeDistance", &WorldGreyController::fadeDistance)
        .field("colorsTexture", &WorldGreyController::colorsTexture)
        .field("noise", &WorldGreyController::noise)
        .field("origins", &WorldGreyController::origins);
}

}  // namespace game
