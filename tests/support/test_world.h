#pragma once
// The headless test world: an engine with null backends, a fixed frame time, a seeded random
// source, scripted input, silent sound that records what played, preferences kept in memory,
// and captured log lines and analytics; with physics, a physics world as well.
// Tests step frames and read the state afterwards.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/backends/null/null_audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"

namespace testing_support {

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Asks for a physics world: TestWorld world(TestWorld::withPhysics);
    struct WithPhysics {};
    static constexpr WithPhysics withPhysics{};

    explicit TestWorld(uint64_t seed = 12345, float frameTime = kFrameTime);
    // A world whose fixed steps also simulate bodies, colliders and triggers.
    explicit TestWorld(WithPhysics, uint64_t seed = 12345, float frameTime = kFrameTime);
    ~TestWorld();

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return engine_.scene(); }
    const engine::Time& time() const { return engine_.time(); }
    engine::log::Capture& log() { return log_; }
    engine::CapturingAnalytics& analytics() { return analytics_; }
    engine::ScriptedInput& script() { return script_; }
    engine::Input& input() { return input_; }
    engine::Preferences& preferences() { return preferences_; }
    engine::NullAudio& audio() { return audio_; }
    engine::AudioSystem& audioSystem() { return audioSystem_; }
    // The physics world, or nullptr for a world made without one.
    engine::PhysicsWorld* physics() { return physics_.get(); }

    engine::GameObject* create(const std::string& name, engine::GameObject* parent = nullptr);

    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);

private:
    float frameTime_;
    engine::log::Capture log_{true};
    engine::CapturingAnalytics analytics_;
    engine::ScopedAnalytics analyticsScope_{analytics_};
    engine::Preferences preferences_;
    engine::ScopedPreferences preferencesScope_{preferences_};
    engine::ScriptedInput script_;
    engine::Input input_{&script_};
    engine::ScopedInput inputScope_{input_};
    engine::Engine engine_;
    engine::InputSystem inputSystem_{input_};
    engine::NullAudio audio_;
    engine::AudioSystem audioSystem_{engine_, audio_};
    // After the engine, so it goes first, as the physics world requires.
    std::unique_ptr<engine::PhysicsWorld> physics_;
};

}  // namespace testing_support
