#pragma once
// EnemyMovement: the steering layer of an enemy on top of its character body (Levitating). Each
// frame it follows `following` (set by the aggro) or wanders about a random point, smoothing speed
// and heading, and turns the visible model. Behaviours that drive the body themselves switch
// `enableDefaultBehavior` off and call setTarget.
//
// inhibitMovement and inhibitRotation are counters: every reason to stop the enemy adds 1 and
// later takes 1 away, so independent reasons overlap. A component that raised one must lower it on
// every way out (disable included), or the enemy stays frozen; releaseInhibit never lets a
// counter go below 0.
//
// alwaysShowSlideParticles, when set in the level data, forces the dust on for good; the default
// steering's own per-frame choice is kept apart (steeringShowsSlideParticles) so it cannot
// overwrite the authored setting.
#include <cstdint>
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/enemies/enemy_animation.h"
#include "game/foundation/ignore_time_scale.h"
#include "game/physics/layer_probe.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class Enemy;
class Levitating;

class EnemyMovement : public engine::Component,
                      public IgnoreTimeScale,
                      public LayerProbe::Callback,
                      public EnemyAnimation::Callback {
public:
    static constexpr float kOutOfViewAngle = 45.0f;  // degrees off the forward direction
    static constexpr float kWanderSpeedFactor = 0.2f;
    static constexpr float kWanderRadius = 5.0f;
    static constexpr float kBigHitForce = 40.0f;  // pushes stronger than this play the big hit
    static constexpr int kWanderRerollOdds = 120;  // one frame in this many re-rolls the wander point

    float movementSpeed = 4;
    float speedChangeTime = 0.3f;
    float rotationTime = 0.3f;
    float stoppingDistance = 0.5f;
    float speedMultiplierWhenOutOfView = 0.75f;
    int32_t inhibitMovement = 0;
    int32_t inhibitRotation = 0;
    bool enableDefaultBehavior = true;
    bool enableLookRotation = true;
    float externalSpeedModifier = 0;
    float wanderDistance = 50;
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<Levitating> levitating;
    engine::Ref<engine::ParticleSystem> slideParticles;
    engine::Ref<engine::GameObject> meshRotation;
    std::optional<engine::Vector3> lookTarget;
    float rotationVelocity = 0;
    float movementVelocity = 0;
    bool inSurprisedState = false;
    engine::Ref<engine::GameObject> following;
    engine::Vector3 wanderTarget;
    float randomTargetOffset = 0;  // degrees, [-10, 10]
    float randomSpeedOffset = 0;   // [-0.2, 0.2]
    bool alwaysShowSlideParticles = false;
    bool ignoreTimeScale = false;
    // The default steering's choice of dust for the next frame (facing what it follows).
    bool steeringShowsSlideParticles = false;

    // Counter pairs: raise when a reason to stop begins, release when it ends.
    void addInhibitMovement() { ++inhibitMovement; }
    void releaseInhibitMovement() { inhibitMovement = inhibitMovement > 0 ? inhibitMovement - 1 : 0; }
    void addInhibitRotation() { ++inhibitRotation; }
    void releaseInhibitRotation() { inhibitRotation = inhibitRotation > 0 ? inhibitRotation - 1 : 0; }

    // One steering step towards the speed and heading (degrees).
    void setTarget(float speed, float rotation);
    void startFollowing(engine::GameObject* object);
    void stopFollowing() { following = nullptr; }
    // Knock-back away from `from`.
    void pushback(const engine::Vector3& from, float force);
    void randomizeOffsets();
    void randomizeWanderTarget();

    engine::Vector3 followingPoint() const;
    float targetDistance() const;
    float angleToTarget() const;
    float targetMovementSpeed() const;
    float targetMovementRotation() const;
    // Whether the default steering wants the dust shown: facing (within 45 degrees) what it follows.
    bool showSlideParticles() const;

    float getCurrentVelocity() const;
    float getCurrentAngle() const;

    engine::GameObject* getFollowing() const { return following.get(); }
    void setFollowing(engine::GameObject* object) { following = object; }
    const engine::Vector3& getWanderTarget() const { return wanderTarget; }
    void setWanderTarget(const engine::Vector3& target) { wanderTarget = target; }
    float getRandomSpeedOffset() const { return randomSpeedOffset; }
    void setRandomSpeedOffset(float offset) { randomSpeedOffset = offset; }
    bool getAlwaysShowSlideParticles() const { return alwaysShowSlideParticles; }
    void setAlwaysShowSlideParticles(bool show) { alwaysShowSlideParticles = show; }
    // The frame's duration: unscaled when ignoreTimeScale, else scaled.
    float timeScaleDeltaTime() const;
    void setIgnoreTimeScale(bool ignore) override { ignoreTimeScale = ignore; }

    // LayerProbe::Callback: a probe's enter starts following the entering object, its exit stops.
    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe& probe, engine::Collider& other) override;
    void onProbeExit(LayerProbe& probe, engine::Collider& other) override;

    // EnemyAnimation::Callback: tracks the surprised state.
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent event) override;
    void onAnimationState(bool enter, int32_t state) override;
    void onAnimationCustomEvent(const std::string& eventName) override;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void declareFields(engine::Fields<EnemyMovement>& f);

private:
    EnemyAnimation* animation() const;
    void updateSlideParticles();
    void updateLookRotation();
    engine::Vector3 position() const;
};

}  // namespace game
