#pragma once
// EnemyGroup: enemies that fight together. Its members are the enemies listed and, from its start
// on, the enemies its placeholders make. One member noticing the boy (strong aggro) calls every
// member to aggro (weak aggro); when that member loses him, the call is withdrawn. So the whole
// group chases the boy while at least one member has him in range.
//
// Each frame the group object eases towards the middle of its members (its own position counts
// as one), carrying what sits on it (the grey origin) along with the fight, while the members
// themselves keep their world positions. It is defeated on the first frame in which none of its
// members exists any more (an empty group on its first frame): listeners hear it, the level
// data's onDefeat runs, the grey area detaches and shrinks away, and the group object goes.
//
// Listeners: an aggro report goes over the live list, so one registered during it hears it too;
// defeat and attack reports go to the listeners registered when they happened (a copy), so one
// removed during such a report still hears it, and one added waits for the next. A listener is
// registered once however often it asks.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "game/enemies/enemy_aggro.h"
#include "game/physics/damageable.h"
#include "game/player/headstone_parts.h"
#include "game/state/enemy_group_counts.h"

namespace game {

class Enemy;
class EnemyPlaceholder;
class GreyOrigin;

class EnemyGroup : public engine::Component,
                   public EnemyAggro::Callback,
                   public Damageable::Callback,
                   public GuardGroup,
                   public EnemyGroupCounts {
public:
    static constexpr float kSmoothingTime = 1.0f;  // seconds the group object takes to follow its members

    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onEnemyGroupAggro(EnemyGroup& group) = 0;
        virtual void onEnemyGroupDefeat(EnemyGroup& group) = 0;
        virtual void onEnemyGroupAttacked(EnemyGroup& group) = 0;
    };

    // Settings (level data).
    engine::Ref<GreyOrigin> greyOrigin;
    // The members are refilled from the group's descendants when it wakes (as the level editor
    // would have stored them), unless a guard group's placeholders were set by code.
    bool autoUpdate = true;
    bool destroyOnDefeat = true;
    std::vector<engine::Ref<EnemyPlaceholder>> placeholders;
    std::vector<engine::Ref<Enemy>> enemies;  // after start also the created ones
    bool startNonAggroable = false;
    bool startNonAttackable = false;
    bool invokeEvents = true;
    engine::ActionList<> onDefeat;

    // State.
    bool defeated = false;
    int32_t initialCount = 0;  // "initialEnemyCount" in level data: members once the placeholders woke
    engine::Vector3 targetPositionVeclocity;  // of the position smoothing

    void registerCallback(Callback* listener);
    void removeCallback(Callback* listener);

    void setAggroable(bool aggroable);
    // Switches every member's Damageable on or off (off: it takes no damage).
    void setAttackable(bool attackable);
    void setHidden(bool hidden);
    // Hides or reveals the members one by one in list order, `delay` seconds apart (real seconds
    // with ignoreTimeScale); members without hiding are skipped without waiting.
    engine::Routine setHiddenWithDelay(bool hidden, float delay, bool ignoreTimeScale);
    // One weak aggro call for every member, then the listeners hear onEnemyGroupAggro.
    void aggroEnemies();
    void killAll();

    // EnemyGroupCounts (read by conditions and the quest log).
    int32_t activeEnemyCount() const override;
    int32_t defeatedEnemyCount() const override;
    int32_t initialEnemyCount() const override { return initialCount; }
    void setInitialEnemyCount(int32_t count) { initialCount = count; }

    // GuardGroup: the placeholders become exactly the EnemyPlaceholders on these objects.
    void setPlaceholders(const std::vector<engine::Ref<engine::GameObject>>& objects) override;

    // The placeholders the group will wake (refilled first while it has not woken and autoUpdate
    // holds): where an arena shows its appearance effects before revealing the group.
    std::vector<EnemyPlaceholder*> pendingPlaceholders();
    // Members still in the world.
    std::vector<Enemy*> existingMembers() const;
    bool hasStarted() const { return started_; }

    // EnemyAggro::Callback.
    void onGotAggro(EnemyAggro& aggro) override;
    void onLostAggro(EnemyAggro& aggro) override;
    // Damageable::Callback.
    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable& damageable) override;

    void awake() override;
    void start() override;
    void update() override;

    static void declareFields(engine::Fields<EnemyGroup>& f);

private:
    void refillFromDescendants();
    void followMembers();
    void reportDefeat();
    void releaseGreyOrigin();
    void notifyAggro();
    template <typename F>
    void notifyCopy(F&& deliver);
    void compactCallbacks();

    std::vector<engine::Ref<Callback>> callbacks_;  // entries emptied by removal during an aggro report
    int delivering_ = 0;
    bool placeholdersSet_ = false;
    bool refilled_ = false;
    bool started_ = false;
};

}  // namespace game
