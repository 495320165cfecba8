#pragma once
// RunReport: what a run did, written as JSON at its end (`--report OUT.json`), for tools and for
// bug reports. Sections are named objects, so later work adds its own ("sceneFlow") without
// touching the others:
//   { "run":    { "frames": 600, "gameTime": 10.0, "unscaledTime": 10.0, "scene": "Platformer Level",
//                 "objects": 58 },
//     "digest": { "value": "…", "transforms": "…", "bodies": "…", "health": "…", "animators": "…",
//                 "save": "…", "random": "…" },
//     "log":    { "errors": 0, "warnings": 1 },
//     "boy":    { "found": true, "position": [x, y, z], "health": 300, "maxHealth": 300, "dead": false },
//     "combat": { "hits": 12, "comboSteps": [5, 3, 2], "highestComboStep": 3, "targetsDestroyed": 1,
//                 "superPowerUses": 0 },
//     "enemies": { "alive": 3, "killed": 1, "damageToBoy": 35, "tokensHeld": 1 },
//     "inventory": { "found": true, "collected": {"imagination": 30, "gem": 12},
//                    "stash": {"imagination": 0, "gem": 12}, "imaginationTotal": 30 },
//     "groups": { "groups": 4, "woken": 2, "won": 1,
//                 "arenas": [{ "name": "Arena", "wavesStarted": 1, "waves": 3, "rewardsGiven": 0,
//                              "finished": false }] },
//     "hud":    { "found": true, "hearts": 3, "fullHearts": 2, … } (see hud_report.h),
//     "sceneFlow": { "scenes": [{ "name": "Wait", "frame": 0, "loadMilliseconds": 2.1 }, …] } }
// Resource counts are keyed by the kinds' ids (what the save file stores), in the list's order; a
// kind listed twice shows its first count, the one the game reads. "inventory" is {"found": false}
// without an inventory controller; its "stash" is empty without a progress store.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/run_tally.h"
#include "engine/core/log.h"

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

// Every object of the scene, children and inactive ones included.
size_t countObjects(const engine::Scene& scene);

// The report of the engine's running scene after `frames` frames, as JSON text.
std::string runReport(engine::Engine& engine, int frames, LogCounter& log, const RunTally& tally);

// Writes the report to `path`; false with the reason in `error`.
bool writeRunReport(const std::filesystem::path& path, const std::string& report, std::string& error);

}  // namespace app
