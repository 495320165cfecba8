#pragma once
// A real engine for the foundation tests, with the log captured so tests can read it.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace foundation_tests {

struct FoundationWorld {
    engine::log::Capture log{true};
    engine::Engine engine;

    engine::GameObject* create(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.scene().createObject(name, parent ? &parent->transform() : nullptr);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(1.0f / 60);
    }
};

}  // namespace foundation_tests
