/*
 * Deals damage from the reports of a LayerProbe. start registers this object as the probe's
 * listener. In each physics step fixedUpdate first empties both hit lists and decides whether stay
 * damage is due; the enter and stay reports that follow in that step act on this decision.
 */
#include "game/physics/damage_on_touch.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/foundation/required_reference.h"
#include "game/physics/damage_targets.h"

namespace game {

void DamageOnTouch::declareFields(engine::Fields<DamageOnTouch>& f) {
    f.field("pushbackForce", &DamageOnTouch::pushbackForce)
        .field("damage", &DamageOnTouch::damage)
        .field("stayDamage", &DamageOnTouch::stayDamage)
        .field("stayDelay", &DamageOnTouch::stayDelay)
        .field("probe", &DamageOnTouch::probe);
}

void DamageOnTouch::start() {
    if (!probe.wasSet()) probe = engine::Ref<LayerProbe>(getComponent<LayerProbe>());
    requireReference(probe, "probe").registerCallback(this);
}

void DamageOnTouch::fixedUpdate() {
    // Runs before the step's trigger reports.
    enteredThisStep_.clear();
    stayedThisStep_.clear();
    // Leaves stayDamageThisFrame as it was, which does no harm because onProbeStay checks
    // stayDamage itself.
    if (stayDamage <= 0.0f) return;
    stayDamageThisFrame = false;
    // The timer runs whether or not anything is inside, so a newcomer's first stay damage may come
    // well before a full stayDelay has passed.
    stayTime += engine::time().fixedDeltaTime;
    if (stayTime >= stayDelay) {
        stayDamageThisFrame = true;
        // Subtracting keeps the remainder, so the average rate holds. With a delay of 1 and steps
        // of 0.3, the fourth step reaches 1.2 and leaves 0.2, and the next damage is due three
        // steps later.
        stayTime -= stayDelay;
    }
}

void DamageOnTouch::onProbeEnter(LayerProbe&, engine::Collider& other) {
    if (!isActiveAndEnabled()) return;  // switched off: a harmless volume
    Damageable* target = hittableTargetOf(other);
    if (!target || !firstHitOf(enteredThisStep_, *target)) return;
    target->takeDamage(damage, Pushback{transform().position(), pushbackForce}, {});
}

void DamageOnTouch::onProbeStay(LayerProbe&, engine::Collider& other) {
    if (!isActiveAndEnabled() || stayDamage <= 0.0f || !stayDamageThisFrame) return;
    Damageable* target = hittableTargetOf(other);
    if (!target || !firstHitOf(stayedThisStep_, *target)) return;
    target->takeDamage(stayDamage, Pushback::zero(), {});
}

}  // namespace game
