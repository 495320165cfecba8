#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include "app/state_digest.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/files.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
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

}  // namespace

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

std::string runReport(engine::Engine& engine, int frames, LogCounter& log) {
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
    return report.dump(2) + "\n";
}

bool writeRunReport(const std::filesystem::path& path, const std::string& report, std::string& error) {
    const engine::FileStatus status = engine::writeFileAtomic(path, report);
    error = status.error;
    return status.ok();
}

}  // namespace app
