#pragma once
// ArenaController: a fight in waves with rewards between them. The boy walking into the entrance
// probe switches the probe off and starts the next wave: one of the wave's alternative objects is
// picked, its groups are announced with appearance effects where their enemies will stand, the
// object is switched on (the groups wake their placeholders), and after `aggroDelay` the wave
// attacks wherever the boy is. Defeated wave enemies drop only the health pickup, with the wave's
// chance. Once every group of the wave is defeated, either the next reward is due (it appears,
// and the arena waits for the level data to switch the entrance probe on again) or the next wave
// follows by itself. The last reward plays the victory music and, while the player has weapons of
// `blueprintsRewarded` to unlock, gives a blueprint of one of them instead of its own object.
//
// The boy cannot be revived inside an arena: his death takes the game back to the hub scene.
//
// Level data that does not fit is played through rather than stalled: with no reward left when a
// wave is cleared, the next wave follows (or the arena ends); a wave object without groups counts
// as cleared at once (with a warning), and so does a wave whose groups went without being
// defeated; entering again while a wave is under way does nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/enemies/enemy_group.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"

namespace engine {
class Template;
}

namespace game {

class ArenaBlueprint;
class Boy;
class GameState;
class MusicController;
struct Weapon;

class ArenaController : public engine::Component,
                        public EnemyGroup::Callback,
                        public LayerProbe::Callback,
                        public Damageable::Callback {
public:
    static constexpr float kWinFadeOut = 1.0f;
    static constexpr float kWinFadeIn = 2.0f;
    static constexpr float kBlueprintPickupDelay = 2.0f;  // seconds before the blueprint can be taken

    struct Wave {
        std::vector<engine::Ref<engine::GameObject>> enemyGroupObjects;  // alternatives: one is picked
        float healthDropChance = 0;  // per defeated enemy of the wave
        static void declareFields(engine::Fields<Wave>& f);
    };
    struct Reward {
        int32_t waveNumber = 0;  // given once this many waves are cleared
        engine::Ref<engine::GameObject> rewardObject;  // inactive until rewarded
        static void declareFields(engine::Fields<Reward>& f);
    };

    // Settings (level data).
    std::vector<Wave> waves;
    std::vector<Reward> rewards;
    float delayBetweenWaves = 0;
    float aggroDelay = 0;
    std::vector<const Weapon*> blueprintsRewarded;
    const engine::Template* healthDropTemplate = nullptr;
    const engine::Template* poofTemplate = nullptr;
    engine::Ref<Boy> boy;
    engine::Ref<LayerProbe> playerProbe;
    engine::Ref<MusicController> musicController;
    std::string backToHubScene = "Robot Hub";  // loaded when the boy dies
    engine::Ref<ArenaBlueprint> weaponBlueprint;
    const GameState* gameState = nullptr;

    // State.
    std::vector<engine::Ref<EnemyGroup>> currentEnemyGroups;
    int32_t currentGroupsDefeated = 0;
    int32_t currentWaveIndex = -1;
    int32_t currentRewardIndex = 0;

    // A wave has been started and is not yet cleared.
    bool waveUnderWay() const { return waveUnderWay_; }
    // Starts the next wave unless one is under way.
    void startNextWave();

    // EnemyGroup::Callback.
    void onEnemyGroupAggro(EnemyGroup&) override {}
    void onEnemyGroupDefeat(EnemyGroup& group) override;
    void onEnemyGroupAttacked(EnemyGroup&) override {}
    // LayerProbe::Callback.
    void onProbeEnter(LayerProbe& probe, engine::Collider& other) override;
    void onProbeStay(LayerProbe&, engine::Collider&) override {}
    void onProbeExit(LayerProbe&, engine::Collider&) override {}
    // Damageable::Callback (the boy's health).
    void onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) override {}
    void onDeath(Damageable& damageable) override;

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<ArenaController>& f);

private:
    engine::Routine waveRoutine();
    engine::Routine rewardRoutine();
    void waveCleared();
    void reward(engine::GameObject* object);
    void poof(const engine::Vector3& position);
    bool isBoy(const engine::Collider& other) const;
    bool counted(const EnemyGroup& group) const;
    // The weapons of blueprintsRewarded the player has yet to unlock, in order.
    std::vector<const Weapon*> lockedBlueprints() const;

    bool waveUnderWay_ = false;
    engine::RoutineHandle waveRoutine_;
    std::vector<engine::Ref<EnemyGroup>> counted_;  // groups of the running wave already counted
};

}  // namespace game
