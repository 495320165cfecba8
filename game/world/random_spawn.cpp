/*
 * Fills a place with a copy of one template and tracks that with `filled`, the flag each spawn
 * path but spawnTemplate() itself tests first. awake() empties the place through reset(), then
 * onEnable() draws a random template. The public spawn methods end in spawnTemplate(), which sets
 * the flag; only reset() clears it, so switching the component off and on again does not refill
 * the place.
 */
#include "game/world/random_spawn.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"

namespace game {

void RandomSpawn::declareFields(engine::Fields<RandomSpawn>& f) {
    f.field("defaultTemplate", &RandomSpawn::defaultTemplate)
        .field("templates", &RandomSpawn::templates)
        .field("moveUp", &RandomSpawn::moveUp)
        .field("filled", &RandomSpawn::filled);
    f.operation("reset", &RandomSpawn::reset)
        .operation("spawnRandomTemplateIfPossible", &RandomSpawn::spawnRandomTemplateIfPossible)
        .operation("spawnDefaultTemplateIfNeeded", &RandomSpawn::spawnDefaultTemplateIfNeeded);
}

void RandomSpawn::awake() { reset(); }

void RandomSpawn::onEnable() { spawnRandomTemplateIfPossible(); }

void RandomSpawn::reset() {
    filled = false;
    // A child destroyed earlier this frame is still listed until the frame ends: skip it.
    engine::Transform& place = transform();
    // Only the first live child goes: with a dead child, then A, then B, A is destroyed and B
    // stays.
    for (std::size_t i = 0; i < place.childCount(); ++i) {
        engine::GameObject& held = place.child(i).gameObject();
        if (!held.alive()) continue;
        engine::destroy(&held);
        break;
    }
}

bool RandomSpawn::spawnRandomTemplateIfPossible() {
    if (filled || templates.empty()) return false;
    // The upper bound is exclusive: 3 templates give 0, 1 or 2. A template listed twice is twice
    // as likely.
    const int pick = engine::sharedRandom().range(0, static_cast<int>(templates.size()));
    spawnTemplate(templates[static_cast<std::size_t>(pick)]);
    return true;
}

void RandomSpawn::spawnTemplate(const engine::Template* item) {
    // Set before anything can fail: a null template or a failed copy still uses up the place until
    // reset().
    filled = true;
    if (!item) return;
    engine::GameObject* copy = engine::instantiate(*item, gameObject().scene(), &transform());
    if (!copy) return;
    copy->transform().setPosition(transform().position() + engine::Vector3(0, moveUp, 0));
    copy->transform().setRotation(engine::Quaternion::identity());
}

bool RandomSpawn::spawnTemplateIfPossible(const engine::Template* item) {
    // Compares pointers, not contents.
    if (filled || std::find(templates.begin(), templates.end(), item) == templates.end()) return false;
    spawnTemplate(item);
    return true;
}

void RandomSpawn::spawnDefaultTemplateIfNeeded() {
    if (!filled) spawnTemplate(defaultTemplate);
}

}  // namespace game
