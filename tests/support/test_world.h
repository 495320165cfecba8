#pragma once
// The headless test world: the game's own wiring (app::buildServices) with null backends, a fixed
// frame time, a seeded random source, scripted input, silent sound that records what played,
// preferences kept in memory (or in a data folder when given), and captured log lines and
// analytics; with physics, a physics world as well. Tests step frames and read the state afterwards.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/wiring/services.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/null/null_audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"

namespace testing_support {

// content/ of the source tree (the tests run with KESTREL_SOURCE_DIR set, else from the root).
std::filesystem::path sourceContentFolder();

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    struct Options {
        bool physics = false;
        // Named sounds and OBJ meshes are read from here (sourceContentFolder() for the game's own).
        std::optional<std::filesystem::path> contentFolder;
        // The save file and "preferences.json" live here; without one preferences stay in memory
        // and there is no save file.
        std::optional<std::filesystem::path> dataFolder;
        uint64_t seed = 12345;
        float frameTime = kFrameTime;
    };

    // Asks for a physics world: TestWorld world(TestWorld::withPhysics);
    struct WithPhysics {};
    static constexpr WithPhysics withPhysics{};

    explicit TestWorld(uint64_t seed = 12345, float frameTime = kFrameTime);
    // A world whose fixed steps also simulate bodies, colliders and triggers.
    explicit TestWorld(WithPhysics, uint64_t seed = 12345, float frameTime = kFrameTime);
    explicit TestWorld(const Options& options);
    // Physics, and the game's own content folder.
    static Options withContent();
    ~TestWorld();

    // What the world was built from: the same services object the app builds.
    app::Services& services() { return *services_; }
    engine::Engine& engine() { return services_->engine(); }
    engine::Scene& scene() { return engine().scene(); }
    const engine::Time& time() const { return services_->engine().time(); }
    engine::log::Capture& log() { return log_; }
    engine::CapturingAnalytics& analytics() { return *services_->capturedAnalytics(); }
    engine::ScriptedInput& script() { return script_; }
    engine::Input& input() { return services_->input(); }
    engine::Preferences& preferences() { return services_->preferences(); }
    engine::NullAudio& audio() { return *services_->silentAudio(); }
    engine::AudioSystem& audioSystem() { return services_->audioSystem(); }
    // The physics world, or nullptr for a world made without one.
    engine::PhysicsWorld* physics() { return services_->physics(); }

    engine::GameObject* create(const std::string& name, engine::GameObject* parent = nullptr);

    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);

private:
    float frameTime_;
    engine::log::Capture log_{true};
    engine::ScriptedInput script_;
    std::unique_ptr<app::Services> services_;
};

}  // namespace testing_support
