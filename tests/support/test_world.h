#pragma once
// The headless test world: an engine with null backends, a fixed frame time, a seeded random
// source and captured log lines. Tests step frames and read the state afterwards.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testing_support {

class TestWorld {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 12345, float frameTime = kFrameTime);
    ~TestWorld();

    engine::Engine& engine() { return engine_; }
    engine::Scene& scene() { return engine_.scene(); }
    const engine::Time& time() const { return engine_.time(); }
    engine::log::Capture& log() { return log_; }

    engine::GameObject* create(const std::string& name, engine::GameObject* parent = nullptr);

    void step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);

private:
    float frameTime_;
    engine::log::Capture log_{true};
    engine::Engine engine_;
};

}  // namespace testing_support
