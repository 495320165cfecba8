/*
 * Runs the life of something that can be hurt. takeDamage filters a hit, asks the listeners,
 * lowers the health and plays the feedback, then either reports the damage or goes on to onDeath.
 * killSelf goes to onDeath directly, and died_ makes sure a death is handled once until revive
 * clears it. Targeting is a separate path: setTargeted only records the state, and a routine tells
 * the listeners at the end of the frame if it really changed.
 */
#include "game/physics/damageable.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_effect.h"
#include "game/foundation/animation_behaviour.h"
#include "game/physics/damage_number.h"
#include "game/physics/damage_number_panel.h"
#include "game/physics/drop_spawner.h"

namespace game {

// A listener need not be a component, so the cast looks for that side of the object at run time
// and gives none when it is missing.
engine::GameObject* Damageable::Callback::sceneObject() {
    auto* component = dynamic_cast<engine::Component*>(this);
    return component ? &component->gameObject() : nullptr;
}

Opinion Damageable::Callback::shouldReceiveDamage(float, const Pushback&, std::span<const Effect>) {
    return Opinion::dontCare;
}

void Damageable::Callback::onTargetedChange(Damageable&, bool) {}

void Damageable::declareFields(engine::Fields<Damageable>& f) {
    f.field("maxHealth", &Damageable::maxHealth)
        .field("health", &Damageable::health_)
        .field("invincibilityTimeAfterHit", &Damageable::invincibilityTimeAfterHit)
        .field("isInvincible", &Damageable::isInvincible)
        .field("type", &Damageable::type)
        .field("destroyOnDeath", &Damageable::destroyOnDeath)
        .field("onHitParticles", &Damageable::onHitParticles)
        .field("onHitSound", &Damageable::onHitSound)
        .field("onDieSound", &Damageable::onDieSound)
        .field("onHitAnimation", &Damageable::onHitAnimation)
        .field("damageNumberTemplate", &Damageable::damageNumberTemplate)
        .field("spawnOnDeath", &Damageable::spawnOnDeath)
        .field("invokeEvents", &Damageable::invokeEvents)
        .field("onDamage", &Damageable::onDamage)
        .field("onDie", &Damageable::onDie);
    f.operation("killSelf", &Damageable::killSelf).operation("regainHealth", &Damageable::regainHealth);
}

// Runs cosmetic steps through the engine's error boundary, labelled with `what`, to keep them
// apart from the health logic around them.
template <typename F>
void Damageable::feedback(const char* what, F&& action) {
    engine::guarded(what, &gameObject(), std::forward<F>(action));
}

void Damageable::revive() {
    if (!died_) return;
    died_ = false;
    // Forgets the last hit, so the first one after the revival is not swallowed by the old
    // invincibility window. The health itself is not changed here.
    lastHitTime.reset();
    engine::Component::setEnabled(true);
}

bool Damageable::takeDamage(float amount, const Pushback& pushback, std::span<const Effect> effects) {
    if (hasDied()) return false;  // no second death, drop or death report
    if (!std::isfinite(amount)) {
        // A NaN would leave the health NaN for good.
        engine::log::error("Damageable ignored a hit of " + std::to_string(amount) + " damage", &gameObject());
        return false;
    }
    const double now = engine::time().time;
    // With a window of 0.5 and a hit at 10.0, one at 10.3 is refused and one at 10.5 counts. Only
    // accepted hits set the time, so refused ones don't prolong the window. Before the first hit
    // there is none.
    if (lastHitTime && now - *lastHitTime < invincibilityTimeAfterHit) return false;

    // Every listener is asked, even after one has decided.
    std::optional<Opinion> decision;
    callbacks.notify([&](Callback& listener) {
        const Opinion answer = listener.shouldReceiveDamage(amount, pushback, effects);
        // The first listener with an opinion wins; later answers are heard but change nothing.
        if (!decision && answer != Opinion::dontCare) decision = answer;
    });
    // Without any opinion the hit is accepted.
    const bool accepted = !decision || *decision == Opinion::yes;

    if (accepted) {
        lastHitTime = now;
        health_ -= amount;
        if (damageNumberTemplate) feedback("damage number", [&] { showDamageNumber(amount); });
    }
    // An invincible object does lose health but can't run out: 5 health and a hit of 20 give -15,
    // which becomes 1. The hit is then reported as damage, not as a death.
    if (isInvincible && health_ <= 0.0f) health_ = 1.0f;

    // The reactions from here on don't depend on `accepted`, so a hit the listeners refused still
    // plays and is reported to them.
    if (engine::ParticleSystem* particles = onHitParticles.get()) feedback("onHitParticles", [&] { particles->play(); });
    if (AnimationBehaviour* animation = onHitAnimation.get()) {
        feedback("onHitAnimation", [&] { animation->beginAnimation(); });
    }

    if (health_ > 0.0f) {
        if (AudioEffect* sound = onHitSound.get()) feedback("onHitSound", [&] { sound->play(); });
        callbacks.notify([&](Callback& listener) { listener.onDamage(*this, amount, pushback, effects); });
        if (invokeEvents) onDamage.invoke();
    } else {
        onDeath();
    }
    // An invincible target answers false although it reacted and its health may have dropped.
    return accepted && !isInvincible;
}

void Damageable::onDeath() {
    if (died_) return;
    died_ = true;  // first, so that a listener hitting it again meanwhile changes nothing
    if (AudioEffect* sound = onDieSound.get()) {
        feedback("onDieSound", [&] {
            // Detached before playing, since destroyOnDeath may remove this object, and the sound
            // with it, at the end of this method.
            sound->detachFromObject();
            sound->play();
        });
    }
    if (engine::ParticleSystem* particles = onHitParticles.get()) {
        feedback("onHitParticles", [&] {
            // The particles leave the object for the same reason. Being on their own now, they are
            // set to destroy themselves when they stop.
            particles->transform().setParent(nullptr, true);
            particles->setStopAction(engine::ParticleSystem::StopAction::Destroy);
        });
    }
    if (DropSpawner* drop = spawnOnDeath.get()) feedback("spawnOnDeath", [&] { drop->spawnDrop(); });
    // Switched off before the listeners are told, so they already find it disabled. The call names
    // the base class to use its version directly.
    engine::Component::setEnabled(false);
    callbacks.notify([&](Callback& listener) { listener.onDeath(*this); });
    if (invokeEvents) onDie.invoke();
    // Comes last, so the drop, the listeners and the event can still use the object.
    if (engine::GameObject* target = destroyOnDeath.get()) engine::destroy(target);
}

// Skips the invincibility window, isInvincible, the listeners' vote and the damage report; only
// the death itself follows.
void Damageable::killSelf() {
    if (hasDied()) return;
    health_ = 0.0f;
    onDeath();
}

void Damageable::regainHealth(int32_t amount) {
    // 80 health of 100 plus 30 gives 100, and a negative amount stops at 0. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    setHealth(std::clamp(health_ + static_cast<float>(amount), 0.0f, std::max(0.0f, maxHealth)));
}

bool Damageable::hasMaxhealth() const { return engine::mathf::approximately(health_, maxHealth); }

void Damageable::showDamageNumber(float amount) {
    DamageNumberPanel* panel = DamageNumberPanel::shared();
    if (!panel) return;  // no heads-up display (menus, tests): the hit goes on without a number
    // The copy belongs to this object's scene but hangs under the panel's element.
    engine::GameObject* copy =
        engine::instantiate(*damageNumberTemplate, gameObject().scene(), &panel->damageNumberParent());
    if (!copy) return;  // the template has errors (logged)
    DamageNumber* number = copy->getComponent<DamageNumber>();
    if (!number) {
        engine::log::error("The damage number template '" + damageNumberTemplate->path() + "' has no DamageNumber",
                           &gameObject());
        return;
    }
    number->setup(amount, transform().position());
}

void Damageable::onDisable() {
    // Deactivation ends the pending report's routine: the next change starts a new one.
    if (!gameObject().activeInHierarchy()) targetedReportPending_ = false;
}

void Damageable::setTargeted(bool on) {
    targeted_ = on;
    // A pending report reads targeted_ when it resumes, so it picks up this change without a
    // second routine.
    if (targetedReportPending_ || targeted_ == wasTargeted_ || !gameObject().activeInHierarchy()) return;
    targetedReportPending_ = true;
    startRoutine(reportTargeted());
}

engine::Routine Damageable::reportTargeted() {
    co_await engine::waitEndOfFrame();  // after all per-frame work, so a change and its undoing cancel out
    // Cleared before the listeners run, so one that calls setTargeted can start a new report.
    targetedReportPending_ = false;
    if (targeted_ == wasTargeted_) co_return;
    wasTargeted_ = targeted_;
    // A copy, so that every listener hears the same value even if one of them changes targeted_
    // meanwhile.
    const bool reported = targeted_;
    callbacks.notify([&](Callback& listener) { listener.onTargetedChange(*this, reported); });
}

}  // namespace game
