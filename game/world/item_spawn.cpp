/*
 * Gives a freshly spawned item a random heading and a push. onSpawned gets the mode's force limits
 * from forcesOf, scales the sideways ones by random draws, and applies the result to the object's
 * Levitating or, failing that, to its Rigidbody; with neither, the item is only turned. The draws
 * come from the shared generator, so adding or reordering them changes the later results of
 * everything else that uses it.
 */
#include "game/world/item_spawn.h"

#include <optional>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/levitating.h"

namespace game {
namespace {

// (vertical, horizontal) forces of a mode; nothing for a value no mode has.
std::optional<std::pair<float, float>> forcesOf(const ItemSpawn& item) {
    // With no default label, compilers can warn about an enumerator that lacks a case. A stored
    // number outside the enum falls out of the switch and gives nullopt.
    switch (item.spawnMode) {
        case ItemSpawn::SpawnMode::defineOwn: return std::pair{item.verticalForce, item.horizontalForceMax};
        case ItemSpawn::SpawnMode::flyUp: return std::pair{ItemSpawn::flyUpVertical, ItemSpawn::flyUpHorizontal};
        case ItemSpawn::SpawnMode::slingOut: return std::pair{ItemSpawn::slingOutVertical, ItemSpawn::slingOutHorizontal};
        case ItemSpawn::SpawnMode::dropInPlace:
            return std::pair{ItemSpawn::dropInPlaceVertical, ItemSpawn::dropInPlaceHorizontal};
    }
    return std::nullopt;
}

}  // namespace

void ItemSpawn::declareFields(engine::Fields<ItemSpawn>& f) {
    f.field("spawnMode", &ItemSpawn::spawnMode)
        .field("verticalForce", &ItemSpawn::verticalForce)
        .field("horizontalForceMax", &ItemSpawn::horizontalForceMax);
}

void ItemSpawn::onSpawned() {
    engine::Random& random = engine::sharedRandom();
    // Stops at 359 because 360 would be the same heading as 0. The turn comes before the mode is
    // checked, so an item with an unknown mode is still turned.
    transform().rotate(engine::Vector3(0, static_cast<float>(random.rangeInclusive(0, 359)), 0), true);
    const auto forces = forcesOf(*this);
    if (!forces) {
        engine::log::error("Unknown case", &gameObject());
        return;
    }
    const auto [vertical, horizontal] = *forces;
    const engine::Vector3 up(0, vertical, 0);
    // Each axis has its own draw against the same limit: with slingOut's 80, draws of 0.5 and -1
    // give -40 on x and -80 on z.
    const engine::Vector3 left = engine::Vector3(-1, 0, 0) * random.range(-1.0f, 1.0f) * horizontal;
    const engine::Vector3 forward = engine::Vector3(0, 0, 1) * random.range(-1.0f, 1.0f) * horizontal;
    // Levitating is looked for first, so an object with both components gets its forces through it
    // alone, and no spin.
    if (auto* hovering = gameObject().getComponent<Levitating>()) {
        hovering->addForce(up);
        hovering->addForce(left);
        hovering->addForce(forward);
    } else if (auto* body = gameObject().getComponent<engine::Rigidbody>()) {
        // One draw per statement: argument order is unspecified, and runs must repeat.
        const float spinX = static_cast<float>(random.range(0, 100));
        const float spinY = static_cast<float>(random.range(0, 100));
        const float spinZ = static_cast<float>(random.range(0, 100));
        body->addTorque(engine::Vector3(spinX, spinY, spinZ));
        body->addForce(up);
        body->addForce(left);
        body->addForce(forward);
    }
}

}  // namespace game
