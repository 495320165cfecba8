#pragma once
// The run report's "hud" section: what the heads-up display shows at the end of the run, as the
// player would read it off the screen.
//   "hud": { "found": true, "hearts": 3, "fullHearts": 2, "lowHealthWarning": false,
//            "counters": {"gem": 12}, "imagination": {"shown": 30, "total": 200, "level": -0.7},
//            "energy": {"filled": 0.4, "value": 1}, "pauseButton": true, "flightsUnderWay": 0 }
// Counters are the shown ones, in the panel's order, keyed by the kinds' ids, with the count they
// show (which may still be counting toward the inventory's). {"found": false} without a game canvas.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Scene;
}

namespace app {

nlohmann::ordered_json hudSection(const engine::Scene& scene);

}  // namespace app
