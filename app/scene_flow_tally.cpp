/*
 * Measures each load between two engine callbacks: sceneLoadStarting stamps the clock, and the
 * scene-loaded listener turns that stamp into an entry.
 */
#include "app/scene_flow_tally.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace app {

void SceneFlowTally::attach(engine::Engine& engine) {
    detach();
    engine_ = &engine;
    engine.addSystem(this);
    listener_ = engine.addSceneLoadedListener([this](engine::Scene& scene) {
        const double milliseconds =
            loading_ ? std::chrono::duration<double, std::milli>(Clock::now() - loadStart_).count() : 0.0;
        loading_ = false;
        scenes_.push_back(Entry{scene.name(), engine_->time().frameCount, milliseconds});
    });
}

void SceneFlowTally::detach() {
    if (!engine_) return;
    engine_->removeSystem(this);
    engine_->removeSceneLoadedListener(listener_);
    engine_ = nullptr;
}

void SceneFlowTally::sceneLoadStarting() {
    loadStart_ = Clock::now();
    loading_ = true;
}

}  // namespace app
