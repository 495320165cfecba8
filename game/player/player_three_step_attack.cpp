/*
 * Turns the combo animation's signals into sword hits. Entering a combo state stores the step in
 * comboState and sets the cone on the boy's targeting; the later attack event asks that targeting
 * for enemies, so the state must be entered before its hit for range, damage and force to match.
 * Each target then goes through damageEnemy, which applies the blow, counts it in record and tells
 * the registered listeners. The charged pushback hit skips the attack event but ends in the same
 * damageEnemy.
 */
#include "game/player/player_three_step_attack.h"

#include <algorithm>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/render/particle_system.h"
#include "game/foundation/outline_effect.h"
#include "game/physics/drop_spawner.h"
#include "game/player/attack_shake.h"
#include "game/player/boy.h"
#include "game/player/player_sounds.h"
#include "game/player/player_targeting.h"

namespace game {

namespace {

// A breakable object with a short drop list drops more when a hit destroys it.
constexpr int32_t kMostDropsOfABreakable = 2;

// Answers end() when the object is not outlined, so the result must be compared with end() before
// it is erased or read.
std::vector<engine::Ref<engine::GameObject>>::iterator findTarget(OutlineEffect& outline, const engine::GameObject* object) {
    auto entry = outline.targets.begin();
    while (entry != outline.targets.end() && entry->get() != object) ++entry;
    return entry;
}

}  // namespace

// Only settings are declared here; comboState and record are left out, so they begin from their
// initial values.
void PlayerThreeStepAttack::declareFields(engine::Fields<PlayerThreeStepAttack>& f) {
    f.field("minAttackDamage", &PlayerThreeStepAttack::minAttackDamage)
        .field("maxAttackDamage", &PlayerThreeStepAttack::maxAttackDamage)
        .field("strike3Multiplier", &PlayerThreeStepAttack::strike3Multiplier)
        .field("knockbackAmount", &PlayerThreeStepAttack::knockbackAmount)
        .field("spawnMaxChange", &PlayerThreeStepAttack::spawnMaxChange)
        .field("chargeDamageMultiplier", &PlayerThreeStepAttack::chargeDamageMultiplier)
        .field("rangeCombo1", &PlayerThreeStepAttack::rangeCombo1)
        .field("rangeCombo2", &PlayerThreeStepAttack::rangeCombo2)
        .field("rangeCombo3", &PlayerThreeStepAttack::rangeCombo3)
        .field("angleCombo1", &PlayerThreeStepAttack::angleCombo1)
        .field("angleCombo2", &PlayerThreeStepAttack::angleCombo2)
        .field("angleCombo3", &PlayerThreeStepAttack::angleCombo3)
        .field("attackCleave", &PlayerThreeStepAttack::attackCleave)
        .field("boy", &PlayerThreeStepAttack::boy)
        .field("playerTransform", &PlayerThreeStepAttack::playerTransform)
        .field("cameraShake", &PlayerThreeStepAttack::cameraShake)
        .field("outline", &PlayerThreeStepAttack::outline)
        .field("hitParticles", &PlayerThreeStepAttack::hitParticles)
        .field("hitEffect", &PlayerThreeStepAttack::hitEffect)
        .field("swingEffect1", &PlayerThreeStepAttack::swingEffect1)
        .field("swingEffect2", &PlayerThreeStepAttack::swingEffect2)
        .field("swingEffect3", &PlayerThreeStepAttack::swingEffect3);
    f.operation("performPushbackAttack", &PlayerThreeStepAttack::performPushbackAttack);
}

// Looked up through the boy on each call instead of being kept, so a boy or targeting that has
// gone away shows up as nullptr, which callers have to check.
PlayerTargeting* PlayerThreeStepAttack::targeting() const {
    Boy* owner = boy.get();
    return owner ? owner->targeting.get() : nullptr;
}

PlayerAnimation* PlayerThreeStepAttack::animation() const {
    Boy* owner = boy.get();
    return owner ? owner->animation.get() : nullptr;
}

// The two registrations carry different halves of a swing: the callback brings the attack event
// that deals damage, the state event brings the step number that shapes it. Without a
// PlayerAnimation neither is made, and no swing lands.
void PlayerThreeStepAttack::start() {
    PlayerAnimation* body = animation();
    if (!body) return;
    body->registerCallback(this);
    body->combatStateChangedEvent.add(this, "PlayerThreeStepAttack.onComboAnimationStateEnter",
                                      [this](int number) { onComboAnimationStateEnter(number); });
}

// --- combo steps ---

void PlayerThreeStepAttack::setCone(float range, float angle) {
    // The cone lives in the targeting component and stays as set until the next state changes it,
    // so whatever else reads the targeting sees the current step's reach too.
    if (PlayerTargeting* aim = targeting()) {
        aim->maxDistance = range;
        aim->maxAngle = angle;
    }
}

void PlayerThreeStepAttack::playSwingSound() {
    Boy* owner = boy.get();
    if (PlayerSounds* sounds = owner ? owner->sounds.get() : nullptr) sounds->playSwordSwing();
}

engine::GameObject* PlayerThreeStepAttack::spawnSwingEffect(const engine::Template* effect) {
    // The new object's active state is left to the caller, because the third trail must stay
    // hidden at first.
    return effect ? engine::instantiate(*effect, gameObject().scene()) : nullptr;
}

void PlayerThreeStepAttack::onComboAnimationStateEnter(int number) {
    comboState = number;
    if (number >= 1 && number <= 3) {
        // Steps 1 to 3 map to slots 0 to 2; state 0 is no swing and is not counted.
        ++record.stepsEntered[static_cast<size_t>(number - 1)];
        record.highestStep = std::max(record.highestStep, number);
    }
    switch (number) {
        // Back at rest, the first step's cone is restored, so the narrower, longer one of step 3
        // does not linger until the next combo.
        case 0: setCone(rangeCombo1, angleCombo1); break;
        case 1:
        case 2: {
            setCone(number == 1 ? rangeCombo1 : rangeCombo2, number == 1 ? angleCombo1 : angleCombo2);
            playSwingSound();
            if (engine::GameObject* trail = spawnSwingEffect(number == 1 ? swingEffect1 : swingEffect2)) trail->setActive(true);
            break;
        }
        case 3: {
            setCone(rangeCombo3, angleCombo3);
            // The third swing winds up first: its trail and sound come a little later.
            if (engine::GameObject* trail = spawnSwingEffect(swingEffect3)) {
                // Hidden before the routine starts, otherwise the trail would show during the
                // wind-up. The routine takes a Ref, not a pointer, since the trail may be
                // destroyed during the wait.
                trail->setActive(false);
                startRoutine(showThirdSwing(engine::Ref<engine::GameObject>(trail)));
            }
            break;
        }
        default: break;
    }
}

engine::Routine PlayerThreeStepAttack::showThirdSwing(engine::Ref<engine::GameObject> effect) {
    co_await engine::waitSeconds(kThirdSwingDelay);
    if (engine::GameObject* trail = effect.get()) trail->setActive(true);
    // Outside the check on purpose of order: the swing is heard even if its trail has gone in the
    // meantime.
    playSwingSound();
}

void PlayerThreeStepAttack::onAnimationEvent(PlayerAnimation::AnimationEvent eventType) {
    // Switched off (a stun, a cinematic), the sword deals no damage.
    if (eventType == PlayerAnimation::AnimationEvent::attack && isActiveAndEnabled()) damageAllEnemies();
}

// --- hits ---

float PlayerThreeStepAttack::calculateAttackDamage(int enemyIndex, Damageable::Type enemyType) {
    // Rolled anew for each call, so the targets of one swing can take different amounts when the
    // minimum and maximum differ.
    const auto roll = static_cast<float>(engine::sharedRandom().rangeInclusive(minAttackDamage, maxAttackDamage));
    if (enemyType == Damageable::Type::destructable) return roll;
    if (comboState == 3) return engine::mathf::roundHalfToEven(enemyIndex == 0 ? strike3Multiplier * roll : roll);
    // With attackCleave 0.5 and a roll of 100, targets 0 to 4 take 100, 50, 25, 12 and 6: 12.5
    // rounds to the even 12, and 6.25 to 6.
    float falloff = 1;
    for (int i = 0; i < enemyIndex; ++i) falloff *= attackCleave;
    return engine::mathf::roundHalfToEven(falloff * roll);
}

// With the default knockbackAmount of 5, steps 0 to 2 push with 5 and the third with 50.
float PlayerThreeStepAttack::calculateForce() const { return comboState == 3 ? knockbackAmount * 10 : knockbackAmount; }

// Has to run before the blow, because it compares the damage with the health still left and the
// target may be gone afterwards. Only a blow at least as large as that health raises the upper
// drop count; targets on the "Enemy" layer are left as they are.
void PlayerThreeStepAttack::maybeRaiseDrops(Damageable& target, float damage) {
    DropSpawner* drops = target.spawnOnDeath.get();
    if (!drops || damage < target.health()) return;
    const std::optional<int> enemyLayer = engine::Layers::fromName("Enemy");
    if (enemyLayer && target.gameObject().layer() == *enemyLayer) return;
    if (drops->randomDropCount() <= kMostDropsOfABreakable) drops->spawnCountMax += spawnMaxChange;
}

void PlayerThreeStepAttack::damageAllEnemies() {
    PlayerTargeting* aim = targeting();
    if (!aim) return;
    std::array<Damageable*, kMaxTargets> found{};
    const int count = aim->nearestEnemiesSorted(found);
    // A swing through empty air ends here, without camera shake or hit sound.
    if (count == 0) return;
    // A hit can destroy what it strikes (and its listeners more): hold the targets weakly.
    std::array<engine::Ref<Damageable>, kMaxTargets> struck;
    for (int i = 0; i < count; ++i) struck[static_cast<size_t>(i)] = engine::Ref<Damageable>(found[static_cast<size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        if (!found[static_cast<size_t>(i)]) {
            engine::log::error("Null enemy at " + std::to_string(i), &gameObject());
            return;
        }
        Damageable* target = struck[static_cast<size_t>(i)].get();
        // A target destroyed by an earlier blow of this swing is skipped but keeps its index, so
        // those after it are not promoted: the third still takes attackCleave squared of its roll.
        if (!target) continue;
        const float damage = calculateAttackDamage(i, target->type);
        maybeRaiseDrops(*target, damage);
        damageEnemy(*target, damage);
    }
    // Shake and sound come once per swing, after the loop, however many targets were struck.
    if (AttackShake* shake = cameraShake.get()) shake->performShake(kHitShake);
    Boy* owner = boy.get();
    if (PlayerSounds* sounds = owner ? owner->sounds.get() : nullptr) sounds->playSwordHit();
}

// Strikes one target, with calculateForce() unless overrideForce is given. The weak reference is
// taken before takeDamage, since the blow may destroy the enemy; from then on it must be checked
// before `enemy` is touched again.
void PlayerThreeStepAttack::damageEnemy(Damageable& enemy, float damage, std::optional<float> overrideForce) {
    if (!enemy.canBeHit()) return;
    const float force = overrideForce ? *overrideForce : calculateForce();
    const engine::Vector3 from = transform().position();
    const engine::Ref<Damageable> target(&enemy);
    const bool wasAlive = enemy.canBeHit();
    // Only a blow that takeDamage accepts counts as a hit and reaches the listeners. They are told
    // the damage dealt out, not the health lost, so a blow of 200 on a target with 50 left reports
    // 200.
    if (enemy.takeDamage(damage, Pushback{from, force})) {
        ++record.hits;
        callbacks_.notify([damage](Callback& listener) { listener.onEnemyDamaged(damage); });
    }
    // Counts a target as destroyed both when its object is gone and when it remains but can no
    // longer be hit.
    if (wasAlive && (!target || !target->canBeHit())) ++record.targetsDestroyed;
    if (!target) return;  // gone with the hit
    // A defeated enemy loses its outline at once. The entry is looked up by the parent object if
    // the enemy has one, otherwise by its own; the 0.01 margin treats a tiny float remainder of
    // health as none.
    if (OutlineEffect* drawn = outline.get(); drawn && enemy.health() < 0.01f) {
        engine::Transform* parent = enemy.transform().parent();
        const engine::GameObject* outlined = parent ? &parent->gameObject() : &enemy.gameObject();
        if (auto entry = findTarget(*drawn, outlined); entry != drawn->targets.end()) drawn->targets.erase(entry);
    }
    // A blow without damage still pushes and may count above, but shows no particles or effect.
    if (damage <= 0) return;
    const engine::Vector3 midpoint = (from + enemy.transform().position()) * 0.5f;
    if (engine::ParticleSystem* particles = hitParticles.get()) {
        particles->transform().setPosition(midpoint);
        particles->emit(engine::sharedRandom().rangeInclusive(4, 5));
    }
    if (hitEffect) {
        if (engine::GameObject* effect = engine::instantiate(*hitEffect, gameObject().scene())) {
            effect->transform().setPositionAndRotation(midpoint, engine::Quaternion::identity());
            effect->setActive(true);
        }
    }
}

// The one-element array limits the hit to the target most directly ahead. It is struck as index 0,
// so no cleave falloff applies: a roll of 100 with chargeDamageMultiplier 1.5 gives 150, doubled
// first if comboState is 3 and strike3Multiplier is 2. kChargeHitForce replaces the step's own
// force.
void PlayerThreeStepAttack::performPushbackAttack() {
    PlayerTargeting* aim = targeting();
    if (!aim) return;
    std::array<Damageable*, 1> found{};
    if (aim->nearestEnemiesSorted(found) == 0 || !found[0]) return;
    Damageable& target = *found[0];
    if (PlayerAnimation* body = animation()) body->triggerTapAttack();
    const float damage =
        engine::mathf::roundHalfToEven(calculateAttackDamage(0, target.type) * chargeDamageMultiplier);
    damageEnemy(target, damage, kChargeHitForce);
}

}  // namespace game
