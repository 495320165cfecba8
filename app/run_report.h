#pragma once
// RunReport: what a run did, written as JSON at its end (`--report OUT.json`), for tools and for
// bug reports. Sections are named objects, so later work adds its own ("enemies", "inventory",
// "sceneFlow") without touching the others:
//   { "run":    { "frames": 600, "gameTime": 10.0, "unscaledTime": 10.0, "scene": "Platformer Level",
//                 "objects": 58 },
//     "digest": { "value": "…", "transforms": "…", "bodies": "…", "health": "…", "animators": "…",
//                 "save": "…", "random": "…" },
//     "log":    { "errors": 0, "warnings": 1 },
//     "boy":    { "found": true, "position": [x, y, z], "health": 300, "maxHealth": 300, "dead": false },
//     "combat": { "hits": 12, "comboSteps": [5, 3, 2], "highestComboStep": 3, "targetsDestroyed": 1,
//                 "superPowerUses": 0 },
//     "enemies": { "alive": 3, "killed": 1, "damageToBoy": 35, "tokensHeld": 1 } }
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace engine {
class Engine;
class Scene;
}

namespace app {

// Counts the log's error and warning lines while it lives (lines are still printed). Call
// `tally` now and then (once a frame) so the lines it saw are not kept.
class LogCounter {
public:
    void tally();
    int errors() { tally(); return errors_; }
    int warnings() { tally(); return warnings_; }

private:
    engine::log::Capture capture_{false};
    int errors_ = 0;
    int warnings_ = 0;
};

// What the enemies did over a run: how many were killed, and how much health the boy lost to blows
// (enemies' and, in the demo level, the one a fall off the ground costs). Call `observe` after
// loading and after every frame: it starts listening to the health of each enemy and of the boy it
// has not seen yet (an Object, so the health's listener list can tell when it is gone). Enemies that
// appear and die within one frame are not counted.
class EnemyTally final : public engine::Object, public game::Damageable::Callback {
public:
    EnemyTally() = default;
    ~EnemyTally() override;
    EnemyTally(const EnemyTally&) = delete;
    EnemyTally& operator=(const EnemyTally&) = delete;

    void observe(const engine::Scene& scene);
    int killed() const { return killed_; }
    float damageToBoy() const { return damageToBoy_; }

    engine::GameObject* sceneObject() override { return nullptr; }
    void onDamage(game::Damageable& damageable, float amount, const game::Pushback& pushback,
                  std::span<const game::Damageable::Effect> effects) override;
    void onDeath(game::Damageable& damageable) override;

private:
    void follow(game::Damageable* health, bool isBoy);

    std::vector<engine::Ref<game::Damageable>> enemies_;
    engine::Ref<game::Damageable> boy_;
    int killed_ = 0;
    float damageToBoy_ = 0;
    float boyHealthBefore_ = 0;  // for the last blow, which reports only the death
};

// Every object of the scene, children and inactive ones included.
size_t countObjects(const engine::Scene& scene);

// The report of the engine's running scene after `frames` frames, as JSON text.
std::string runReport(engine::Engine& engine, int frames, LogCounter& log, const EnemyTally& enemies);

// Writes the report to `path`; false with the reason in `error`.
bool writeRunReport(const std::filesystem::path& path, const std::string& report, std::string& error);

}  // namespace app
