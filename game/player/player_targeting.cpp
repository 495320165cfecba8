/*
 * Finds the damageable targets near the boy, picks those inside a cone ahead of him, and publishes
 * the result as outlines, target marks and a point for him to face. Box probing happens at most
 * once a frame: the first query fills the target list, later ones reuse it, and lateUpdate() marks
 * it stale. update() relies on that order, since the outline step does the probing and the look
 * step reads the list it left.
 */
#include "game/player/player_targeting.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/physics/collider.h"
#include "game/foundation/outline_effect.h"
#include "game/physics/box_probe.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_swipe_movement.h"

namespace game {

namespace {

// What the outline draws for a target: the object its Damageable sits under.
engine::GameObject& outlinedObject(Damageable& target) {
    // A target at the root of the scene has no parent and is outlined itself.
    engine::Transform* parent = target.transform().parent();
    return parent ? parent->gameObject() : target.gameObject();
}

}  // namespace

void PlayerTargeting::declareFields(engine::Fields<PlayerTargeting>& f) {
    f.field("boy", &PlayerTargeting::boy)
        .field("outline", &PlayerTargeting::outline)
        .field("targetingRange", &PlayerTargeting::targetingRange)
        .field("playerRotation", &PlayerTargeting::playerRotation)
        .field("maxDistance", &PlayerTargeting::maxDistance)
        .field("maxAngle", &PlayerTargeting::maxAngle);
}

const engine::Transform& PlayerTargeting::facing() const {
    const engine::GameObject* rotation = playerRotation.get();
    return rotation ? rotation->transform() : transform();
}

void PlayerTargeting::reprobeTargets() {
    // Cleared before the probe is looked up, so a missing probe leaves an empty list instead of
    // old targets.
    targets.clear();
    BoxProbe* range = targetingRange.get();
    if (!range) return;
    const int32_t found = range->probeForAllColliders(objectsInside);
    const engine::Vector3 here = transform().position();
    for (int32_t i = 0; i < found; ++i) {
        engine::Collider* collider = objectsInside[static_cast<size_t>(i)];
        auto* target = collider ? collider->gameObject().getComponent<Damageable>() : nullptr;
        if (!target || !target->canBeHit()) continue;
        // A target at exactly maxDistance is out.
        if (engine::Vector3::distance(target->transform().position(), here) >= maxDistance) continue;
        // One entry per Damageable, so a target with several colliders is struck once.
        if (std::find(targets.begin(), targets.end(), target) != targets.end()) continue;
        targets.emplace_back(target);
    }
}

void PlayerTargeting::reprobeTargetsIfNeeded() {
    if (hasUpdatedTargets) return;
    reprobeTargets();
    hasUpdatedTargets = true;
}

// Fills the caller's span in probe order and sets unused slots to null. When the span is full the
// rest are dropped, even if they are closer to the centre. maxAngle is measured from the forward
// line to one side, so 45 would mean a cone 90 degrees wide.
int PlayerTargeting::targetsInDirection(const engine::Vector3& forward, std::span<Damageable*> targetsOut) {
    reprobeTargetsIfNeeded();
    const engine::Vector3 origin = facing().position();
    size_t count = 0;
    for (const engine::Ref<Damageable>& candidate : targets) {
        if (count == targetsOut.size()) break;
        // The list may be older than this call, so a reference that no longer resolves is skipped.
        Damageable* target = candidate.get();
        if (!target) continue;
        if (engine::Vector3::angle(target->transform().position() - origin, forward) < maxAngle) targetsOut[count++] = target;
    }
    std::fill(targetsOut.begin() + static_cast<std::ptrdiff_t>(count), targetsOut.end(), nullptr);
    return static_cast<int>(count);
}

int PlayerTargeting::targetsInForwardDirection(std::span<Damageable*> targetsOut) {
    return targetsInDirection(facing().forward(), targetsOut);
}

// The result is one minus the cosine, not an angle in degrees: 0 straight ahead, 1 at a right
// angle, 2 directly behind. It grows with the angle, which is enough for sorting.
float PlayerTargeting::angleToPosition(const engine::Vector3& position) const {
    const engine::Transform& from = facing();
    return 1.0f - engine::Vector3::dot(from.forward(), (position - from.position()).normalized());
}

// Nearest here means closest to the facing direction; distance plays no part in the order.
int PlayerTargeting::nearestEnemiesSorted(std::span<Damageable*> intoArray) {
    const int count = targetsInForwardDirection(intoArray);
    // At most the probe's ten: an insertion sort on keys worked out once each.
    std::array<float, kProbeBuffer> keys{};
    // Bounds the key array. With a longer span, any entries past kProbeBuffer are returned
    // unsorted.
    const size_t sorted = std::min(static_cast<size_t>(count), kProbeBuffer);
    for (size_t i = 0; i < sorted; ++i) {
        const float key = angleToPosition(intoArray[i]->transform().position());
        Damageable* target = intoArray[i];
        size_t j = i;
        // Larger keys move up one place until the new one fits: 0.3, 0.1, 0.2 becomes 0.1, 0.3,
        // 0.2 and then 0.1, 0.2, 0.3. The strict comparison leaves equal keys in probe order.
        for (; j > 0 && keys[j - 1] > key; --j) {
            keys[j] = keys[j - 1];
            intoArray[j] = intoArray[j - 1];
        }
        keys[j] = key;
        intoArray[j] = target;
    }
    return count;
}

void PlayerTargeting::update() {
    // Must come first: it refreshes the target list that updateLookTarget() reads without probing.
    updateOutline();
    updateLookTarget();
}

void PlayerTargeting::lateUpdate() { hasUpdatedTargets = false; }

void PlayerTargeting::clearOutline() {
    // Unmarking goes through the references stored last time, because a target that has left the
    // cone is no longer in the new result.
    for (engine::Ref<Damageable>& previous : outlineTargets) {
        if (Damageable* target = previous.get()) target->setTargeted(false);
        previous = nullptr;
    }
    if (OutlineEffect* drawn = outline.get()) drawn->targets.clear();
}

void PlayerTargeting::updateOutline() {
    std::array<Damageable*, kProbeBuffer> ahead{};
    const int count = nearestEnemiesSorted(ahead);
    // Without an outline the cone is still looked at: the charge attack reads hasForwardTarget.
    hasForwardTarget = count > 0;
    OutlineEffect* drawn = outline.get();
    if (!drawn) return;
    // Marks are rebuilt from nothing each frame, so a target that stays ahead is unmarked and
    // marked again within this call.
    clearOutline();
    for (int i = 0; i < count; ++i) {
        Damageable* target = ahead[static_cast<size_t>(i)];
        outlineTargets[static_cast<size_t>(i)] = target;
        // Targets past the limit are remembered but neither outlined nor marked.
        if (i >= kMaxOutlined) continue;
        drawn->targets.emplace_back(&outlinedObject(*target));
        target->setTargeted(true);
    }
}

void PlayerTargeting::updateLookTarget() {
    Boy* owner = boy.get();
    PlayerSwipeMovement* swipe = owner ? owner->movement.get() : nullptr;
    if (!swipe) return;
    engine::Vector3 sum;
    int enemies = 0;
    // This uses every target in range, also those behind the boy, and faces the middle of them:
    // enemies at x = 2 and x = 6 make him look towards x = 4. Destructable objects are left out so
    // that scenery does not turn him.
    for (const engine::Ref<Damageable>& candidate : targets) {
        Damageable* target = candidate.get();
        if (!target || target->type == Damageable::Type::destructable) continue;
        sum += target->transform().position();
        ++enemies;
    }
    if (enemies > 0) {
        swipe->lookTarget = sum / static_cast<float>(enemies);
    } else {
        swipe->lookTarget.reset();
    }
}

void PlayerTargeting::onDisable() {
    // Without a sword nothing is targeted: no outline, nothing to face.
    clearOutline();
    hasForwardTarget = false;
    targets.clear();
    // The first query after switching on again then probes afresh instead of trusting the list
    // just emptied.
    hasUpdatedTargets = false;
    Boy* owner = boy.get();
    // update() no longer runs to clear this point, and the movement would go on facing it.
    if (PlayerSwipeMovement* swipe = owner ? owner->movement.get() : nullptr) swipe->lookTarget.reset();
}

}  // namespace game
