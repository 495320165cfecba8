#pragma once
// AnimationEffects: the two particle effects of an enemy's attack. The attack-start effect plays
// from entering the attack state until the attack ends; the damage effect plays while the attack's
// damage is active. Death stops both.
#include <cstdint>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_animation.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class AnimationEffects : public engine::Component, public EnemyAnimation::Callback {
public:
    engine::Ref<engine::ParticleSystem> AttackStartParticle;
    engine::Ref<engine::ParticleSystem> DamageActiveParticle;
    engine::Ref<EnemyAnimation> animation;

    void stopAllParticles();

    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent event) override;
    void onAnimationState(bool enter, int32_t state) override;
    void onAnimationCustomEvent(const std::string& eventName) override;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    static void declareFields(engine::Fields<AnimationEffects>& f);
};

}  // namespace game
