#pragma once
// Animatable: something that plays an animation once when asked and lets the caller wait for it.
// Cinema events and conversations run it with `co_await target->animationRoutine()`.
// (The cinematics code builds on this; it lives here because the foundation's animations
// implement it and the cinematics depend on the foundation, not the other way round.)
#include "engine/core/routine.h"

namespace game {

class Animatable {
public:
    virtual ~Animatable() = default;
    // A routine that plays the animation once and finishes when it is over.
    virtual engine::Routine animationRoutine() = 0;
};

}  // namespace game
