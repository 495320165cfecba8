#pragma once
// EnemyRangedAttack: shoots projectiles at the boy while the enemy holds strong aggro. After each
// shot decision it waits fireInterval (plus a random part) seconds, then shoots once the enemy
// faces its aim point (the cosine between its forward direction and the direction from one unit
// behind it to the aim is at least 0.9). With animation the shot leaves at the clip's hit event.
//
// During an animated attack the enemy is not knocked back by big hits; the health's own setting
// comes back when the attack's end state is left or the component is switched off (never a
// blanket "on"). Likewise a rotation movement switched off for the end state is switched back on
// by whichever of the two comes first.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_animation.h"
#include "game/player/animator_param.h"

namespace engine {
class Template;
}  // namespace engine

namespace game {

class Enemy;

class EnemyRangedAttack : public engine::Component, public EnemyAnimation::Callback, public EnemyAggro::Callback {
public:
    enum class Mode { fireAtTarget = 0, fireForward = 1 };

    static constexpr float kFacingCosine = 0.9f;
    static constexpr float kAimLift = 1.0f;
    static constexpr float kMaxAimHeight = 4.0f;

    // Settings (level data).
    float projectileSpawnDistance = 1;
    float fireInterval = 5;
    float fireIntervalRandomness = 1;
    bool fireImmediatelyOnSight = true;
    bool disableRotationOnAttack = false;
    AnimatorParam attackEndState{"AttackEnd"};
    Mode mode = Mode::fireAtTarget;
    const engine::Template* projectileTemplate = nullptr;  // its Projectile flies and hurts
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::GameObject> spawnPoint;

    // State.
    engine::Ref<engine::GameObject> attackTarget;  // the boy while aggro lasts
    double lastFireTime = 0;
    float fireTimeRandomness = 0;
    engine::Vector3 targetPosition;

    void updateAttack();
    void beginAttack();
    void setFireTime();
    // The new projectile, or none without a template.
    engine::GameObject* spawnProjectile();
    engine::Vector3 spawnPosition() const;
    // The orientation a projectile leaving `from` gets (and, aiming at a target, targetPosition).
    engine::Quaternion projectileRotation(const engine::Vector3& from);

    void onGotAggro(EnemyAggro& aggro) override;
    void onLostAggro(EnemyAggro&) override { attackTarget = nullptr; }

    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent event) override;
    void onAnimationState(bool enter, int32_t state) override;
    void onAnimationCustomEvent(const std::string&) override {}

    // Level data sets only the end state's name.
    void awake() override { attackEndState.rehash(); }
    void onEnable() override;
    void start() override;
    void update() override { updateAttack(); }
    void onDisable() override;

    static void declareFields(engine::Fields<EnemyRangedAttack>& f);

private:
    EnemyAnimation* animation() const;
    // The enemy's body: the hub's object, else this one.
    engine::Transform& body() const;
    // The aggro's own target when it has one, else attackTarget; none when neither is set.
    engine::GameObject* aimTarget() const;
    void restoreKnockback();
    void restoreRotation();

    engine::Ref<EnemyAnimation> listeningTo_;
    std::optional<bool> savedKnockback_;  // the health's setting while an attack has it off
    bool rotationSwitchedOff_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyRangedAttack::Mode> {
    using E = game::EnemyRangedAttack::Mode;
    static constexpr EnumName<E> names[] = {{E::fireAtTarget, "fireAtTarget"}, {E::fireForward, "fireForward"}};
};
