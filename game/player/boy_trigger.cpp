/*
 * Runs one of two action lists when a collider crosses the volume, putting entries and exits
 * through the same layer test.
 */
#include "game/player/boy_trigger.h"

#include "engine/assets/fields.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"

namespace game {

bool BoyTrigger::passes(const engine::GameObject& object) const {
    // One shared bit is enough, so a mask naming several layers admits each of them.
    return layerMask == 0 || (layerMask & engine::Layers::bit(object.layer())) != 0;
}

void BoyTrigger::onTriggerEnter(engine::Collider& other) {
    if (passes(other.gameObject())) onEnter.invoke();
}

void BoyTrigger::onTriggerExit(engine::Collider& other) {
    if (passes(other.gameObject())) onExit.invoke();
}

void BoyTrigger::declareFields(engine::Fields<BoyTrigger>& f) {
    f.field("onEnter", &BoyTrigger::onEnter).field("onExit", &BoyTrigger::onExit).field("layerMask", &BoyTrigger::layerMask);
}

}  // namespace game
