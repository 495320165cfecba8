#pragma once
// Puts an Input into the frame: it is sampled first thing every frame.
#include "engine/core/engine_system.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Input& input) : input_(input) {}
    void beginFrame(const Time& time) override { input_.beginFrame(time.unscaledTime, time.unscaledDeltaTime); }

private:
    Input& input_;
};

}  // namespace engine
