#pragma once
// PlayerHealth: what the boy needs from his health, with the push and effects that travel with a
// hit. One heart is 100 health. In levels a DamageableHealth serves it from the real Damageable
// (the names follow Damageable's); tests may give the boy any component that implements it.
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

// Where a push comes from and how strong it is (0: none).
struct HitPushback {
    engine::Vector3 origin;
    float force = 0;
    static HitPushback zero() { return {}; }
};

// Effects that travel with a hit; the receiver decides what they do.
enum class HitEffect { stun = 0 };

class PlayerHealth {
public:
    // Told after an accepted or refused hit that leaves health above 0, and at death.
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual engine::GameObject* sceneObject() = 0;
        virtual void onDamage(PlayerHealth& health, float amount, const HitPushback& pushback,
                              const std::vector<HitEffect>* effects) = 0;
        virtual void onDeath(PlayerHealth& health) = 0;
    };

    virtual ~PlayerHealth() = default;
    virtual float health() const = 0;
    virtual void setHealth(float health) = 0;
    virtual float maxHealth() const = 0;
    virtual void setMaxHealth(float maxHealth) = 0;
    // Answers whether the hit was taken; tells the callbacks.
    virtual bool takeDamage(float amount, const HitPushback& pushback, const std::vector<HitEffect>* effects) = 0;
    // Adds health, clamped to 0..maxHealth.
    virtual void regainHealth(int amount) = 0;
    virtual void registerCallback(Callback* callback) = 0;
};

}  // namespace game
