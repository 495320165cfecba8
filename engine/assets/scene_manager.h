#pragma once
// Loads scenes by name from content/scenes/<name>.json. A load happens at the next frame
// boundary and replaces the whole scene (Engine::loadScene): the time scale goes back to 1,
// objects marked to survive are kept, and the loaded listeners run after the new objects exist
// and before their start. The file is checked whole first: a scene with any error is refused,
// its errors are logged, and the running scene stays.
#include <optional>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_error.h"
#include "engine/core/engine.h"

namespace engine {

class SceneManager {
public:
    // Becomes the engine's scene loader for as long as it lives.
    SceneManager(Engine& engine, AssetDatabase& database);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Replaces the scene with content/scenes/<name>.json at the next frame boundary.
    void loadScene(const std::string& name) { engine_.loadScene(name); }
    // Whether content/scenes/<name>.json exists (the engine's scene catalog while this lives).
    bool hasScene(const std::string& name) const;
    // The errors that would refuse the scene; empty when it would load.
    ContentErrors checkScene(const std::string& name);
    // The errors of the last scene that was refused.
    const ContentErrors& lastErrors() const { return lastErrors_; }

    // The engine's scene loader: a builder for a sound scene, nothing (errors logged) otherwise.
    std::optional<SceneBuilder> prepare(const std::string& name);

private:
    Engine& engine_;
    AssetDatabase& database_;
    ContentErrors lastErrors_;
};

}  // namespace engine
