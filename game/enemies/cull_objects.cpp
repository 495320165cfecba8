/*
 * Turns probe reports into wake and sleep calls on the EnemyCulling found from the reported
 * collider; colliders without one are ignored. start() subscribes to the probe at unit scale, and
 * the regrow() routine later restores the size saved there.
 */
#include "game/enemies/cull_objects.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_culling.h"

namespace game {

EnemyCulling* CullObjects::cullingOf(engine::Collider& collider) {
    // A collider on a root object has no parent, so it yields null and both probe handlers skip
    // it.
    engine::Transform* parent = collider.gameObject().transform().parent();
    return parent ? parent->gameObject().getComponentInChildren<EnemyCulling>() : nullptr;
}

void CullObjects::onProbeEnter(LayerProbe&, engine::Collider& other) {
    if (EnemyCulling* culling = cullingOf(other)) culling->becomeVisible();
}

void CullObjects::onProbeStay(LayerProbe&, engine::Collider&) {}

void CullObjects::onProbeExit(LayerProbe&, engine::Collider& other) {
    if (EnemyCulling* culling = cullingOf(other)) culling->becomeInvisible();
}

void CullObjects::start() {
    // Must come before the scale is overwritten, since regrow() has no other source for the real
    // size.
    savedScale = transform().localScale();
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* probe = getComponent<LayerProbe>()) probe->registerCallback(this);
    startRoutine(regrow());
}

engine::Routine CullObjects::regrow() {
    co_await engine::waitSeconds(kRegrowDelay);
    transform().setLocalScale(savedScale);
}

void CullObjects::declareFields(engine::Fields<CullObjects>& f) { f.field("savedScale", &CullObjects::savedScale); }

}  // namespace game
