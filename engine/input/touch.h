#pragma once
// One finger on the screen during one frame.
#include "engine/math/vector2.h"

namespace engine {

// Began and Ended (or Canceled) each last exactly one frame; in between a touch is Moved in a
// frame where its position changed and Stationary otherwise.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;                 // stable while the finger stays down; reused afterwards
    Vector2 position;                 // screen pixels, origin bottom-left, y up
    Vector2 deltaPosition;            // change since the previous frame (zero when it began)
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0;              // unscaled seconds since the previous frame (0 when it began)
    int tapCount = 1;                 // 2 for the second of two quick taps at one place, and so on
};

}  // namespace engine
