/*
 * Builds the run's JSON from two sources: the scene as it stands when the report is made, and the
 * tallies gathered while the run went on. Each section function returns its own JSON value, and
 * runReport puts them together in a fixed key order, which ordered_json keeps in the text. Making
 * the text and writing it to disk are separate steps, so a caller can use the report without a
 * file. A missing object does not stop the report: its section falls back to zeros, an empty
 * object or "found": false.
 */
#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/hud_report.h"
#include "app/state_digest.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/files.h"
#include "game/enemies/arena_controller.h"
#include "game/enemies/enemy_health.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"
#include "game/state/game_state.h"
#include "game/state/game_state_player.h"
#include "game/state/resource_list.h"
#include "game/state/resource_type.h"
#include "game/world/inventory_controller.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The list starts as an explicit array, so a run without scene entries shows [] and not null.
Json sceneFlowSection(const SceneFlowTally& flow) {
    Json scenes = Json::array();
    for (const SceneFlowTally::Entry& entry : flow.scenes()) {
        Json e;
        e["name"] = entry.name;
        e["frame"] = entry.frame;
        e["loadMilliseconds"] = entry.loadMilliseconds;
        scenes.push_back(std::move(e));
    }
    Json section;
    section["scenes"] = std::move(scenes);
    return section;
}

// Without a boy the section holds just "found": false. The three health keys appear only when his
// object has a Damageable, so a reader must not count on them.
Json boySection(const engine::Scene& scene) {
    Json boy;
    const game::Boy* found = scene.findObjectOfType<game::Boy>(true);
    boy["found"] = found != nullptr;
    if (!found) return boy;
    const engine::Vector3 p = found->transform().position();
    boy["position"] = Json::array({p.x, p.y, p.z});
    if (const auto* health = found->gameObject().getComponent<game::Damageable>()) {
        boy["health"] = health->health();
        boy["maxHealth"] = health->maxHealth;
        boy["dead"] = health->isDead();
    }
    return boy;
}

// What the boy's sword and super power did; zeros when he has neither.
Json combatSection(const engine::Scene& scene) {
    const game::Boy* boy = scene.findObjectOfType<game::Boy>(true);
    const game::PlayerThreeStepAttack* attack = boy ? boy->attack.get() : nullptr;
    // A default record stands in when there is no boy or no attack, so the keys below are the same
    // in each report.
    const game::PlayerThreeStepAttack::Record record = attack ? attack->record : game::PlayerThreeStepAttack::Record{};
    // Looked up in the scene and not through the boy, so its uses are reported even when no boy is
    // found.
    const game::SuperPower* power = scene.findObjectOfType<game::SuperPower>(true);
    Json combat;
    combat["hits"] = record.hits;
    combat["comboSteps"] = Json::array({record.stepsEntered[0], record.stepsEntered[1], record.stepsEntered[2]});
    combat["highestComboStep"] = record.highestStep;
    combat["targetsDestroyed"] = record.targetsDestroyed;
    combat["superPowerUses"] = power ? power->uses : 0;
    return combat;
}

// "alive" is counted in the scene now, while "killed" and "damageToBoy" were added up over the
// run; the numbers need not sum to the enemies the scene began with.
Json enemiesSection(const engine::Scene& scene, const EnemyTally& tally) {
    Json enemies;
    int alive = 0;
    for (const game::EnemyHealth* health : scene.findObjectsOfType<game::EnemyHealth>(true)) {
        if (!health->isDead()) ++alive;
    }
    enemies["alive"] = alive;
    enemies["killed"] = tally.killed();
    enemies["damageToBoy"] = tally.damageToBoy();
    const game::Boy* boy = scene.findObjectOfType<game::Boy>(true);
    const game::PlayerState* state = boy ? boy->playerState.get() : nullptr;
    enemies["tokensHeld"] = state ? state->aggroTokens.size() : 0;
    return enemies;
}

// {resource id: count} in the list's order; a kind listed twice keeps its first count (the one
// lookups find), and an element without a kind, which the save file cannot store either, is left out.
Json resourceCounts(const game::ResourceList& list) {
    // A default Json is null; starting from an object makes an empty list show as {}.
    Json counts = Json::object();
    for (const game::ResourceAndCount& element : list.elements) {
        // The null test must come first, because the lookup after it reads the type's id.
        if (!element.type || counts.contains(element.type->id)) continue;
        counts[element.type->id] = element.count;
    }
    return counts;
}

Json inventorySection(const engine::Scene& scene) {
    Json inventory;
    const game::InventoryController* controller = scene.findObjectOfType<game::InventoryController>(true);
    inventory["found"] = controller != nullptr;
    if (!controller) return inventory;
    inventory["collected"] = resourceCounts(controller->collectedResources);
    game::GameState* store = controller->getGameState();
    inventory["stash"] = store ? resourceCounts(store->player().stash()) : Json::object();
    inventory["imaginationTotal"] = controller->totalImaginationCollected;
    return inventory;
}

// An arena is over once its last wave has been started and cleared (a reward may still be shown).
Json arenaEntry(const game::ArenaController& arena) {
    // Signed, to match the indexes they are compared with: the wave index is below zero before the
    // first wave, and an unsigned comparison would turn that into a huge number.
    const int32_t waves = static_cast<int32_t>(arena.waves.size());
    const int32_t rewards = static_cast<int32_t>(arena.rewards.size());
    Json entry;
    entry["name"] = arena.gameObject().name();
    // The index becomes a count by adding one, held within the number of waves: with three waves,
    // -1 gives 0, 1 gives 2 and 3 still gives 3.
    entry["wavesStarted"] = std::clamp(arena.currentWaveIndex + 1, 0, waves);
    entry["waves"] = waves;
    // Used as a count as it is, without the added one: an index of 2 reports two rewards given.
    entry["rewardsGiven"] = std::clamp(arena.currentRewardIndex, 0, rewards);
    // The first test matters for an arena without waves, where an index of -1 would pass the
    // second one (0 >= 0). With three waves, index 2 passes both, and the arena is finished once
    // that wave is no longer under way.
    entry["finished"] = arena.currentWaveIndex >= 0 && arena.currentWaveIndex + 1 >= waves && !arena.waveUnderWay();
    return entry;
}

Json groupsSection(const engine::Scene& scene, const GroupTally& tally) {
    Json groups;
    groups["groups"] = tally.seen();
    groups["woken"] = tally.woken();
    groups["won"] = tally.won();
    Json arenas = Json::array();
    for (const game::ArenaController* arena : scene.findObjectsOfType<game::ArenaController>(true)) {
        arenas.push_back(arenaEntry(*arena));
    }
    groups["arenas"] = std::move(arenas);
    return groups;
}

}  // namespace

// Clearing after the count keeps a message from being counted twice, as this runs once a frame and
// again from errors() and warnings().
void LogCounter::tally() {
    for (const engine::LogMessage& message : capture_.messages()) {
        if (message.level == engine::LogLevel::Error) ++errors_;
        if (message.level == engine::LogLevel::Warning) ++warnings_;
    }
    capture_.clear();
}

size_t countObjects(const engine::Scene& scene) {
    size_t count = 0;
    // A lambda cannot name itself, so it is handed itself as `self` to walk down the children. The
    // object is counted before them, so a root with two childless children counts as 3.
    auto visit = [&](auto& self, const engine::GameObject& object) -> void {
        ++count;
        const engine::Transform& t = object.transform();
        for (size_t i = 0; i < t.childCount(); ++i) self(self, t.child(i).gameObject());
    };
    for (const auto& root : scene.roots()) visit(visit, *root);
    return count;
}

std::string runReport(engine::Engine& engine, int frames, LogCounter& log, const RunTally& tally) {
    const engine::Scene& scene = engine.scene();
    Json report;
    // ordered_json keeps its members in a vector, so adding a key to `report` may move the earlier
    // values. Fill `run` completely before the next section is opened; the reference may dangle
    // after that. The same goes for `d` below.
    Json& run = report["run"];
    run["frames"] = frames;
    run["gameTime"] = engine.time().time;
    run["unscaledTime"] = engine.time().unscaledTime;
    run["scene"] = scene.name();
    run["objects"] = countObjects(scene);

    const StateDigest digest = digestState(scene);
    Json& d = report["digest"];
    d["value"] = digest.hex();
    d["transforms"] = StateDigest::hex(digest.transforms);
    d["bodies"] = StateDigest::hex(digest.bodies);
    d["health"] = StateDigest::hex(digest.health);
    d["animators"] = StateDigest::hex(digest.animators);
    d["save"] = StateDigest::hex(digest.save);
    d["random"] = StateDigest::hex(digest.random);

    // These calls take in whatever is still waiting in the capture, so messages logged by the
    // digest above count, while messages logged by the sections below come too late.
    report["log"]["errors"] = log.errors();
    report["log"]["warnings"] = log.warnings();
    report["boy"] = boySection(scene);
    report["combat"] = combatSection(scene);
    report["enemies"] = enemiesSection(scene, tally.enemies);
    report["inventory"] = inventorySection(scene);
    report["groups"] = groupsSection(scene, tally.groups);
    report["hud"] = hudSection(scene);
    report["sceneFlow"] = sceneFlowSection(tally.sceneFlow);
    return report.dump(2) + "\n";
}

// `error` is overwritten on success as well, so callers should go by the returned value.
bool writeRunReport(const std::filesystem::path& path, const std::string& report, std::string& error) {
    const engine::FileStatus status = engine::writeFileAtomic(path, report);
    error = status.error;
    return status.ok();
}

}  // namespace app
