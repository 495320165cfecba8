#pragma once
// SceneFlowTally: the scenes a run entered, in order, with the frames run before each and how
// long its load took (reading the scene, unloading the old one and building the new one, in
// wall-clock milliseconds; the new scene's first frame is not included). The run report's "sceneFlow" section:
//   "sceneFlow": { "scenes": [ { "name": "Wait", "frame": 0, "loadMilliseconds": 2.1 },
//                              { "name": "Splash screen", "frame": 4, "loadMilliseconds": 3.5 } ] }
// A scene that was refused (content errors) is not entered and not listed.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {
class Engine;
}

namespace app {

class SceneFlowTally : public engine::EngineSystem {
public:
    struct Entry {
        std::string name;
        std::int64_t frame = 0;
        double loadMilliseconds = 0;
    };

    SceneFlowTally() = default;
    ~SceneFlowTally() override { detach(); }
    SceneFlowTally(const SceneFlowTally&) = delete;
    SceneFlowTally& operator=(const SceneFlowTally&) = delete;

    // Follows the engine's loads from now on (before the first load, to see it).
    void attach(engine::Engine& engine);
    void detach();

    const std::vector<Entry>& scenes() const { return scenes_; }

    void sceneLoadStarting() override;

private:
    using Clock = std::chrono::steady_clock;

    engine::Engine* engine_ = nullptr;
    int listener_ = 0;
    Clock::time_point loadStart_{};
    bool loading_ = false;
    std::vector<Entry> scenes_;
};

}  // namespace app
