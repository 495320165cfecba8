#pragma once
// Damageable: the one health-and-damage component of the game (the boy, enemies, props, secrets,
// even interaction points). Attackers call takeDamage; listeners (Damageable::Callback) are asked
// whether to take the hit, hear about it and about death.
//
// takeDamage(amount, pushback, effects), in order:
//   0. a Damageable that has died (and has not been revived since) ignores the hit: false;
//   1. within invincibilityTimeAfterHit of the last accepted hit: false, nothing else happens;
//   2. every listener is asked shouldReceiveDamage; the first answer that isn't dontCare decides
//      (yes takes it, no refuses it); all dontCare, or no listeners, takes it;
//   3. taken: lastHitTime := game time, health -= amount, and a damage number when a template is
//      set and the heads-up display shares a panel for them;
//   4. isInvincible keeps health at 1 or more;
//   5. hit particles and hit animation, taken or refused;
//   6. health still above 0: hit sound, every listener's onDamage (refused hits too, with the
//      amount asked), the onDamage event; otherwise the death sequence;
//   7. answers whether the hit was taken and isInvincible is false.
// The death sequence (onDeath) runs once: the die sound and the hit particles are detached to
// outlive the object, the drops spawn, the component switches itself off, listeners hear onDeath
// (on the list as it was when it began), the onDie event fires, destroyOnDeath is destroyed.
// Only revive() brings a dead one back (the boy's revive calls it): switched on, it takes hits
// and can die again. Raising a dead one's health (setHealth, regainHealth: a level healing its
// enemies) changes the number and nothing else, so it cannot die, or drop its loot, twice.
//
// Attackers that must not hit the dead test `canBeHit()` first; every damage dealer of the game does.
// A fault in one piece of feedback (a sound without a source) is logged and the hit goes on.
#include <optional>
#include <span>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/opinion.h"
#include "game/physics/pushback.h"

namespace engine {
class ParticleSystem;
class Template;
}  // namespace engine

namespace game {

class AnimationBehaviour;
class AudioEffect;
class DropSpawner;

class Damageable : public engine::Component {
public:
    enum class Effect { stun = 0 };
    // What the boy's attacks hit: a destructable takes plain weapon damage; charges aim at enemies.
    enum class Type { enemy = 0, destructable = 1 };

    class Callback {
    public:
        virtual ~Callback() = default;
        // The listener's scene object: a component's own object unless it says otherwise.
        virtual engine::GameObject* sceneObject();
        virtual void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                              std::span<const Effect> effects) = 0;
        virtual void onDeath(Damageable& damageable) = 0;
        virtual Opinion shouldReceiveDamage(float amount, const Pushback& pushback, std::span<const Effect> effects);
        virtual void onTargetedChange(Damageable& damageable, bool targeted);
    };

    // Settings (level data).
    float maxHealth = 10;
    float invincibilityTimeAfterHit = 0;  // seconds of game time
    bool isInvincible = false;
    Type type = Type::destructable;
    engine::Ref<engine::GameObject> destroyOnDeath;
    engine::Ref<engine::ParticleSystem> onHitParticles;
    engine::Ref<AudioEffect> onHitSound;
    engine::Ref<AudioEffect> onDieSound;
    engine::Ref<AnimationBehaviour> onHitAnimation;
    const engine::Template* damageNumberTemplate = nullptr;  // its root carries a DamageNumber
    engine::Ref<DropSpawner> spawnOnDeath;
    bool invokeEvents = true;
    engine::ActionList<> onDamage;
    engine::ActionList<> onDie;

    // State.
    std::optional<double> lastHitTime;  // game time of the last accepted hit

    float health() const { return health_; }
    // Only the number: a dead Damageable stays dead (see revive).
    void setHealth(float health) { health_ = health; }
    // Brings a Damageable whose death sequence ran back: switched on, hittable, no invincibility
    // window left over. Health is left as it is (the reviver gives it back). Does nothing to a
    // living one.
    void revive();

    // Appends the listener (it may be registered twice); removeCallback removes its first registration.
    void registerCallback(Callback* listener) { callbacks.add(listener); }
    void removeCallback(Callback* listener) { callbacks.remove(listener); }

    bool takeDamage(float amount, const Pushback& pushback = Pushback::zero(), std::span<const Effect> effects = {});
    // The death sequence; does nothing for a Damageable that has already died.
    void onDeath();
    // health := 0, then the death sequence.
    void killSelf();
    // health + amount, kept within 0..maxHealth.
    void regainHealth(int32_t amount);
    bool hasMaxhealth() const;
    bool isDead() const { return health_ <= 0.001f; }
    // The death sequence ran and revive() has not been called since.
    bool hasDied() const { return died_; }
    // What attackers test before hitting: switched on and not dead.
    bool canBeHit() const { return enabled() && !isDead() && !hasDied(); }

    // Whether the boy's targeting points at this object. Listeners hear onTargetedChange once per
    // frame, after all per-frame work, when the value differs from the one last reported.
    void setTargeted(bool on);
    bool targeted() const { return targeted_; }
    bool wasTargeted() const { return wasTargeted_; }

    void onDisable() override;

    static void declareFields(engine::Fields<Damageable>& f);

private:
    void showDamageNumber(float amount);
    engine::Routine reportTargeted();
    template <typename F>
    void feedback(const char* what, F&& action);

    float health_ = 10;
    bool died_ = false;
    bool targeted_ = false;
    bool wasTargeted_ = false;
    bool targetedReportPending_ = false;
    engine::CallbackList<Callback> callbacks;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Damageable::Effect> {
    static constexpr EnumName<game::Damageable::Effect> names[] = {{game::Damageable::Effect::stun, "stun"}};
};

template <>
struct engine::EnumNames<game::Damageable::Type> {
    static constexpr EnumName<game::Damageable::Type> names[] = {{game::Damageable::Type::enemy, "enemy"},
                                                                 {game::Damageable::Type::destructable, "destructable"}};
};
