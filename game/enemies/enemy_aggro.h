#pragma once
// EnemyAggro: whether an enemy fights, and whom. Each frame it looks at its target (attackTarget,
// else the boy): strong aggro while the enemy is aggroable and the target is near (within
// playerSearchRadius, 1.5 times that once engaged, and less than 6 units above or below); weak
// aggro while others (a group, a boss) have called it to aggro. Engaged by either, the enemy's
// movement follows the target; listeners hear only the edges of strong aggro.
//
// While engaged against the boy it holds one aggro token of his PlayerState (he is in combat while
// any enemy holds one). The token goes back whenever the enemy is not engaged and when the
// component is switched off (death, culling, a path, the scene going away), whatever the target is
// by then. Being switched off also ends strong aggro for the listeners (one onLostAggro for each
// onGotAggro at most) and gives back the movement and rotation stops that the surprised and attack
// states took, so an enemy switched off mid-state never stays frozen.
#include <cstdint>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/aggro_state.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/movement_inhibit.h"

namespace game {

class Enemy;
class EnemyMovement;
class PlayerState;

class EnemyAggro : public engine::Component, public EnemyAnimation::Callback, public AggroState {
public:
    static constexpr float kEngagedRadiusFactor = 1.5f;
    static constexpr float kMaxHeightDifference = 6.0f;
    static constexpr float kNoTargetDistance = 1000.0f;

    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onGotAggro(EnemyAggro& aggro) = 0;
        virtual void onLostAggro(EnemyAggro& aggro) = 0;
    };

    // Settings (level data).
    bool aggroable = true;
    engine::Ref<Enemy> enemy;
    float playerSearchRadius = 10;
    bool triggerSurprise = true;
    bool ignoreLostAggro = false;
    engine::Ref<engine::GameObject> attackTarget;  // none: the boy

    // State.
    bool hasStrongAggro = false;
    int32_t weakAggroCount = 0;
    int32_t playerAggroToken = 0;  // 0: none held

    void registerCallback(Callback* listener) { callbacks_.add(listener); }
    void removeCallback(Callback* listener) { callbacks_.remove(listener); }
    // Weak aggro: one call more or less (never below none).
    void callToAggro() { ++weakAggroCount; }
    void cancelCallToAggro() { weakAggroCount = weakAggroCount > 0 ? weakAggroCount - 1 : 0; }

    engine::GameObject* currentAttackTarget() const;
    bool hasAggro() const override { return hasAggro_; }
    int32_t getPlayerAggroToken() const { return playerAggroToken; }
    float distanceToPlayer() const;
    float stateBasedSearchRadius() const;
    bool isCloseToPlayer() const;

    // AggroState (what the enemy's body reads).
    bool isAggroable() const override { return aggroable; }
    engine::GameObject* attackTargetObject() const override { return attackTarget.get(); }

    // EnemyAnimation::Callback.
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent) override {}
    void onAnimationState(bool enter, int32_t state) override;
    void onAnimationCustomEvent(const std::string&) override {}

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<EnemyAggro>& f);

private:
    EnemyMovement* movement() const;
    void listenToAnimation();
    void loseStrongAggro();
    void updateToken(engine::GameObject& target);
    void returnToken();
    void releaseStops();

    bool hasAggro_ = false;
    engine::CallbackList<Callback> callbacks_;
    engine::Ref<EnemyAnimation> listeningTo_;
    engine::Ref<PlayerState> tokenHolder_;  // whose token playerAggroToken is
    // Held from entering the surprised (attack) state until leaving it.
    MovementInhibit surprisedStop_{MovementInhibit::Counter::movement};
    MovementInhibit attackTurnStop_{MovementInhibit::Counter::rotation};
};

}  // namespace game
