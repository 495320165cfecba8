/*
 * Runs an arena fight as a chain of waves and rewards. The boy entering the probe starts a wave
 * routine, which picks one enemy object, listens to its groups, reveals it after a delay and later
 * gives its enemies aggro. Defeat reports, or groups that vanish, lead to waveCleared, which
 * starts either the reward routine or the next wave. waveUnderWay_ keeps waves from overlapping:
 * it is set as a routine begins and dropped before anything new starts. currentWaveIndex and
 * currentRewardIndex only move forward here, and the boy's death loads the hub scene.
 */
#include "game/enemies/arena_controller.h"

#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "game/audio/music_controller.h"
#include "game/enemies/arena_blueprint.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/enemies/sibling.h"
#include "game/player/boy.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/weapon.h"
#include "game/world/spawn_drop.h"

namespace game {
namespace {

// Where a wave enemy's drops come from: the hub's, else its death's, else the one on its object.
SpawnDrop* dropOf(const Enemy& member) {
    if (SpawnDrop* drop = member.spawnDrop.get()) return drop;
    Damageable* damageable = member.damagable.get();
    // The hub's reference may be unset, so the enemy's own object is searched before giving up on
    // the drop its death would spawn.
    if (!damageable) damageable = member.getComponent<Damageable>();
    if (SpawnDrop* drop = damageable ? sibling<SpawnDrop>(damageable->spawnOnDeath) : nullptr) return drop;
    return member.getComponent<SpawnDrop>();
}

}  // namespace

void ArenaController::Wave::declareFields(engine::Fields<Wave>& f) {
    f.field("enemyGroupObjects", &Wave::enemyGroupObjects).field("healthDropChance", &Wave::healthDropChance);
}

void ArenaController::Reward::declareFields(engine::Fields<Reward>& f) {
    f.field("waveNumber", &Reward::waveNumber).field("rewardObject", &Reward::rewardObject);
}

void ArenaController::declareFields(engine::Fields<ArenaController>& f) {
    f.field("waves", &ArenaController::waves)
        .field("rewards", &ArenaController::rewards)
        .field("delayBetweenWaves", &ArenaController::delayBetweenWaves)
        .field("aggroDelay", &ArenaController::aggroDelay)
        .field("blueprintsRewarded", &ArenaController::blueprintsRewarded)
        .field("healthDropTemplate", &ArenaController::healthDropTemplate)
        .field("poofTemplate", &ArenaController::poofTemplate)
        .field("boy", &ArenaController::boy)
        .field("playerProbe", &ArenaController::playerProbe)
        .field("musicController", &ArenaController::musicController)
        .field("backToHubScene", &ArenaController::backToHubScene)
        .field("weaponBlueprint", &ArenaController::weaponBlueprint)
        .field("gameState", &ArenaController::gameState)
        .field("currentEnemyGroups", &ArenaController::currentEnemyGroups)
        .field("currentGroupsDefeated", &ArenaController::currentGroupsDefeated)
        .field("currentWaveIndex", &ArenaController::currentWaveIndex)
        .field("currentRewardIndex", &ArenaController::currentRewardIndex);
}

void ArenaController::start() {
    if (Boy* player = boy.get()) {
        // With revival off, a death is final, and onDeath can leave the arena at once.
        player->canBeRevived = false;
        if (Damageable* health = player->health.get()) health->registerCallback(this);
    }
    if (LayerProbe* probe = playerProbe.get()) probe->registerCallback(this);
}

bool ArenaController::isBoy(const engine::Collider& other) const {
    // The boy may have colliders on child objects, so the test is for belonging to his hierarchy,
    // not for being his object. Without a boy reference the collider's parents are searched
    // instead.
    if (const Boy* player = boy.get()) return other.transform().isChildOf(player->transform());
    return other.gameObject().getComponentInParent<Boy>(true) != nullptr;
}

void ArenaController::onProbeEnter(LayerProbe& probe, engine::Collider& other) {
    if (!isBoy(other)) return;
    // Switched off so that walking about inside the probe does not report again. Nothing here
    // switches it back on.
    probe.gameObject().setActive(false);
    startNextWave();
}

void ArenaController::startNextWave() {
    // A second entry (two of the boy's colliders, a probe switched on too early) leaves the
    // running wave alone.
    if (waveUnderWay_) return;
    // An earlier wave's routine may still wait to arm groups that are all defeated: nothing is left for it.
    stopRoutine(waveRoutine_);
    // A wave found empty clears at once and starts the next one inside this call: the handle
    // kept is the routine still running.
    const engine::RoutineHandle started = startRoutine(waveRoutine());
    // If the routine has already finished, a nested call may have stored the handle of a later
    // wave. Overwriting it would leave that wave's routine impossible to stop.
    if (gameObject().engine().routines().isRunning(started)) waveRoutine_ = started;
}

engine::Routine ArenaController::waveRoutine() {
    // Set before the first wait, so that a probe entry during the delays is already turned away.
    waveUnderWay_ = true;
    currentGroupsDefeated = 0;
    const int32_t waveCount = static_cast<int32_t>(waves.size());
    // The index stops at waveCount. With three waves it goes from 2 to 3, which means no wave is
    // left, and further calls leave it at 3.
    if (currentWaveIndex < waveCount) ++currentWaveIndex;
    if (currentWaveIndex >= waveCount) {
        waveUnderWay_ = false;
        co_return;
    }
    // A copy, because the routine uses the wave again after its waits and must not depend on the
    // vector staying unchanged.
    const Wave wave = waves[static_cast<size_t>(currentWaveIndex)];
    engine::Ref<engine::GameObject> chosen;
    if (!wave.enemyGroupObjects.empty()) {
        // Relies on the upper bound being left out: three objects give a pick of 0, 1 or 2.
        const int pick = engine::sharedRandom().range(0, static_cast<int>(wave.enemyGroupObjects.size()));
        chosen = wave.enemyGroupObjects[static_cast<size_t>(pick)];
    }
    // References rather than plain pointers: a group can be destroyed during the waits below, so
    // each one is checked again after them.
    std::vector<engine::Ref<EnemyGroup>> groups;
    if (engine::GameObject* object = chosen.get()) {
        for (EnemyGroup* group : object->getComponentsInChildren<EnemyGroup>(true)) groups.emplace_back(group);
    }
    currentEnemyGroups = groups;
    counted_.clear();
    // Registered before the first wait, so a group defeated early is still counted.
    for (const engine::Ref<EnemyGroup>& group : groups) group->registerCallback(this);

    if (groups.empty()) {
        // Nothing to defeat would hold the arena for ever.
        engine::GameObject* object = chosen.get();
        engine::log::warning("Arena wave " + std::to_string(currentWaveIndex + 1) + ": '" +
                                 (object ? object->name() : std::string("nothing")) +
                                 "' has no EnemyGroup; the wave counts as cleared",
                             &gameObject());
        // The object is still shown, since it may hold something other than enemies.
        if (object) object->setActive(true);
        waveCleared();
        co_return;
    }

    co_await engine::waitSeconds(delayBetweenWaves);
    for (const engine::Ref<EnemyGroup>& group : groups) {
        EnemyGroup* present = group.get();
        if (!present) continue;
        // The effects appear where enemies are still to come, just before the object is switched
        // on.
        for (EnemyPlaceholder* placeholder : present->pendingPlaceholders()) poof(placeholder->transform().position());
    }
    if (engine::GameObject* object = chosen.get()) object->setActive(true);

    co_await engine::waitSeconds(aggroDelay);
    for (const engine::Ref<EnemyGroup>& group : groups) {
        EnemyGroup* present = group.get();
        if (!present) continue;
        for (Enemy* member : present->existingMembers()) {
            // Drops are set after the second wait, on the members that exist by then, using the
            // chance of this wave.
            if (SpawnDrop* drop = dropOf(*member)) drop->setSingleChanceDrop(healthDropTemplate, wave.healthDropChance);
        }
        present->setAttackable(true);
        present->setAggroable(true);
        // Comes last: the group must first be allowed to take aggro.
        present->aggroEnemies();
    }
}

bool ArenaController::counted(const EnemyGroup& group) const {
    for (const engine::Ref<EnemyGroup>& done : counted_) {
        // A destroyed group's reference yields null, which never equals the address of a live
        // group, so old entries do no harm.
        if (done.get() == &group) return true;
    }
    return false;
}

void ArenaController::onEnemyGroupDefeat(EnemyGroup& group) {
    bool current = false;
    for (const engine::Ref<EnemyGroup>& listed : currentEnemyGroups) current = current || listed.get() == &group;
    if (!current || counted(group)) return;  // a group of an earlier wave, or one heard already
    counted_.emplace_back(&group);
    ++currentGroupsDefeated;
    // With two groups the first defeat makes the count 1 and the wave goes on; the second makes it
    // 2 and clears it.
    if (currentGroupsDefeated >= static_cast<int32_t>(currentEnemyGroups.size())) waveCleared();
}

void ArenaController::update() {
    // waveCleared drops the flag, so a wave ended by its last defeat is not ended again here. An
    // empty list belongs to a wave that the routine clears itself.
    if (!waveUnderWay_ || currentEnemyGroups.empty()) return;
    // A group taken away without being defeated (by the level data, with its enemies) never
    // reports: once every group of the wave is defeated or gone, the wave is over.
    for (const engine::Ref<EnemyGroup>& group : currentEnemyGroups) {
        // One group that still exists and has not been counted is enough to keep the wave going.
        if (const EnemyGroup* present = group.get(); present && !counted(*present)) return;
    }
    engine::log::warning("Arena wave " + std::to_string(currentWaveIndex + 1) +
                             ": a group went without being defeated; the wave counts as cleared",
                         &gameObject());
    waveCleared();
}

void ArenaController::waveCleared() {
    // Must come first, because startNextWave returns at once while the flag is set.
    waveUnderWay_ = false;
    const int32_t cleared = currentWaveIndex + 1;
    const bool rewardLeft = currentRewardIndex >= 0 && currentRewardIndex < static_cast<int32_t>(rewards.size());
    // waveNumber counts from 1. A reward with waveNumber 3 is due once index 2 is cleared; after
    // index 0, cleared is 1 and the next wave starts instead. When a reward is due no wave is
    // started here; onProbeEnter can start one once the probe is active again.
    if (rewardLeft && cleared >= rewards[static_cast<size_t>(currentRewardIndex)].waveNumber) {
        startRoutine(rewardRoutine());
    } else {
        // Also with no reward left: the arena goes on, or ends when no wave is left either.
        startNextWave();
    }
    // Reached when startNextWave has just run past the last wave. If a reward was due instead, the
    // index still names the cleared wave and the music is left to rewardRoutine.
    if (currentWaveIndex >= static_cast<int32_t>(waves.size())) {
        if (MusicController* music = musicController.get()) music->fadeOutArena();
    }
}

std::vector<const Weapon*> ArenaController::lockedBlueprints() const {
    std::vector<const Weapon*> locked;
    GameStatePlayer* player = gameState ? &engine::mutableAsset(*gameState).player() : nullptr;
    for (const Weapon* weapon : blueprintsRewarded) {
        // Null entries are skipped. Without a game state or player nothing counts as unlocked, so
        // every other listed weapon is returned.
        if (weapon && !(player && player->isWeaponUnlocked(*weapon))) locked.push_back(weapon);
    }
    return locked;
}

engine::Routine ArenaController::rewardRoutine() {
    co_await engine::waitSeconds(delayBetweenWaves);
    const int32_t rewardCount = static_cast<int32_t>(rewards.size());
    // Checked again because the index may have changed during the wait.
    if (currentRewardIndex < 0 || currentRewardIndex >= rewardCount) co_return;
    // Only the last reward can be a blueprint: with three rewards, index 2. If there is no
    // blueprint object or no weapon is still locked, control falls through to the ordinary reward
    // object.
    if (currentRewardIndex >= rewardCount - 1) {
        if (MusicController* music = musicController.get()) {
            music->switchCurrentMusic(MusicController::Music::Win, kWinFadeOut, kWinFadeIn);
        }
        ArenaBlueprint* blueprint = weaponBlueprint.get();
        const std::vector<const Weapon*> locked = blueprint ? lockedBlueprints() : std::vector<const Weapon*>{};
        if (!locked.empty()) {
            const int pick = engine::sharedRandom().range(0, static_cast<int>(locked.size()));
            blueprint->setWeapon(locked[static_cast<size_t>(pick)]);
            // Held as a reference because the pickup may be destroyed during the wait below.
            const engine::Ref<engine::GameObject> pickup = blueprint->pickup();
            // Hidden before the blueprint's object is switched on, so the pickup is not there to
            // be taken while the blueprint appears.
            if (engine::GameObject* hidden = pickup.get()) hidden->setActive(false);
            // ArenaBlueprint is not itself a component, so its object is reached by a cast across
            // to the component side. If that fails, reward() gets null and logs it.
            auto* component = dynamic_cast<engine::Component*>(blueprint);
            reward(component ? &component->gameObject() : nullptr);
            // The last reward is given once, blueprint or not.
            ++currentRewardIndex;
            co_await engine::waitSeconds(kBlueprintPickupDelay);
            if (engine::GameObject* shown = pickup.get()) shown->setActive(true);
            co_return;
        }
    }
    // An unset or destroyed reward object is only logged, and the index still advances, so the
    // arena does not stick on it.
    reward(rewards[static_cast<size_t>(currentRewardIndex)].rewardObject.get());
    ++currentRewardIndex;
}

void ArenaController::reward(engine::GameObject* object) {
    if (!object) {
        engine::log::warning("Arena reward " + std::to_string(currentRewardIndex + 1) + " has no object", &gameObject());
        return;
    }
    object->setActive(true);
    poof(object->transform().position());
}

void ArenaController::poof(const engine::Vector3& position) {
    // The effect is optional: without a template, enemies and rewards simply appear.
    if (!poofTemplate) return;
    if (engine::GameObject* effect = engine::instantiate(*poofTemplate, gameObject().scene())) {
        effect->transform().setPositionAndRotation(position, engine::Quaternion::identity());
    }
}

void ArenaController::onDeath(Damageable&) {
    // With no scene name there is nowhere to go, so the arena logs this and stays loaded.
    if (backToHubScene.empty()) {
        engine::log::warning("Arena: the boy died and no hub scene is set", &gameObject());
        return;
    }
    gameObject().engine().loadScene(backToHubScene);
}

}  // namespace game
