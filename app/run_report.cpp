#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/state_digest.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/files.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_health.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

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
    const game::PlayerThreeStepAttack::Record record = attack ? attack->record : game::PlayerThreeStepAttack::Record{};
    const game::SuperPower* power = scene.findObjectOfType<game::SuperPower>(true);
    Json combat;
    combat["hits"] = record.hits;
    combat["comboSteps"] = Json::array({record.stepsEntered[0], record.stepsEntered[1], record.stepsEntered[2]});
    combat["highestComboStep"] = record.highestStep;
    combat["targetsDestroyed"] = record.targetsDestroyed;
    combat["superPowerUses"] = power ? power->uses : 0;
    return combat;
}

// The enemy's health: the one its hub names, else the one beside its EnemyHealth.
game::Damageable* enemyHealth(const game::EnemyHealth& health) {
    if (const game::Enemy* hub = health.enemy.get()) {
        if (game::Damageable* named = hub->damagable.get()) return named;
    }
    return health.gameObject().getComponent<game::Damageable>();
}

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

}  // namespace

EnemyTally::~EnemyTally() {
    for (const engine::Ref<game::Damageable>& enemy : enemies_) {
        if (game::Damageable* health = enemy.get()) health->removeCallback(this);
    }
    if (game::Damageable* health = boy_.get()) health->removeCallback(this);
}

void EnemyTally::follow(game::Damageable* health, bool isBoy) {
    if (!health) return;
    if (isBoy) {
        if (boy_ == health) return;
        if (game::Damageable* previous = boy_.get()) previous->removeCallback(this);
        boy_ = health;
    } else {
        if (std::find(enemies_.begin(), enemies_.end(), health) != enemies_.end()) return;
        enemies_.emplace_back(health);
    }
    health->registerCallback(this);
}

void EnemyTally::observe(const engine::Scene& scene) {
    std::erase_if(enemies_, [](const engine::Ref<game::Damageable>& enemy) { return !enemy; });
    for (const game::EnemyHealth* health : scene.findObjectsOfType<game::EnemyHealth>(true)) {
        if (!health->isDead()) follow(enemyHealth(*health), false);
    }
    if (const game::Boy* boy = scene.findObjectOfType<game::Boy>(true)) follow(boy->health.get(), true);
    if (const game::Damageable* health = boy_.get()) boyHealthBefore_ = health->health();
}

void EnemyTally::onDamage(game::Damageable& damageable, float amount, const game::Pushback&,
                          std::span<const game::Damageable::Effect>) {
    if (boy_ != &damageable) return;
    damageToBoy_ += amount;
    boyHealthBefore_ = damageable.health();
}

void EnemyTally::onDeath(game::Damageable& damageable) {
    if (boy_ != &damageable) {
        ++killed_;
        return;
    }
    damageToBoy_ += std::max(boyHealthBefore_, 0.0f);
    boyHealthBefore_ = 0;
}

void LogCounter::tally() {
    for (const engine::LogMessage& message : capture_.messages()) {
        if (message.level == engine::LogLevel::Error) ++errors_;
        if (message.level == engine::LogLevel::Warning) ++warnings_;
    }
    capture_.clear();
}

size_t countObjects(const engine::Scene& scene) {
    size_t count = 0;
    auto visit = [&](auto& self, const engine::GameObject& object) -> void {
        ++count;
        const engine::Transform& t = object.transform();
        for (size_t i = 0; i < t.childCount(); ++i) self(self, t.child(i).gameObject());
    };
    for (const auto& root : scene.roots()) visit(visit, *root);
    return count;
}

std::string runReport(engine::Engine& engine, int frames, LogCounter& log, const EnemyTally& enemies) {
    const engine::Scene& scene = engine.scene();
    Json report;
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

    report["log"]["errors"] = log.errors();
    report["log"]["warnings"] = log.warnings();
    report["boy"] = boySection(scene);
    report["combat"] = combatSection(scene);
    report["enemies"] = enemiesSection(scene, enemies);
    return report.dump(2) + "\n";
}

bool writeRunReport(const std::filesystem::path& path, const std::string& report, std::string& error) {
    const engine::FileStatus status = engine::writeFileAtomic(path, report);
    error = status.error;
    return status.ok();
}

}  // namespace app
