#pragma once
// The two clocks. The scaled game clock stops while the time scale is 0 (frozen world);
// the unscaled real clock always runs. Inside a fixed step, `deltaTime` reads the fixed step and
// `time` the fixed clock, so physics code can use the same names everywhere.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    // Longest frame the game clock honours; a stall does not make physics run a hundred steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    double time = 0;             // scaled clock, seconds since start
    double unscaledTime = 0;     // real clock, seconds since start
    float deltaTime = 0;         // scaled duration of this frame (fixed step inside fixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = kFixedDeltaTime;
    double fixedTime = 0;        // scaled clock at the last fixed step
    float timeScale = 1;
    double levelLoadTime = 0;    // scaled clock when the current scene was loaded
    int64_t frameCount = 0;
    bool inFixedStep = false;

    double timeSinceLevelLoad() const { return time - levelLoadTime; }
};

// The running engine's clocks.
const Time& time();
// Sets the global time scale (0 freezes the world); negative values are treated as 0.
void setTimeScale(float scale);
// Asks the window loop for this many frames a second (0: the platform's own pace); headless runs
// ignore it.
void setTargetFrameRate(int framesPerSecond);

}  // namespace engine
