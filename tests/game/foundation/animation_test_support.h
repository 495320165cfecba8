#pragma once
// Helpers for the animation tests: a world whose frames are exact binary fractions (so clock
// readings and progress values compare exactly), an animation that records its hooks, and a
// listener that records what it hears.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "game/foundation/animation_behaviour.h"
#include "tests/support/test_world.h"

namespace animation_tests {

// 1/8 s frames: a 0.5 s run is exactly four frames.
inline constexpr float kFrame = 0.125f;

struct AnimationWorld : testing_support::TestWorld {
    AnimationWorld() : TestWorld(12345, kFrame) {}
};

inline engine::AnimationCurve linearCurve() { return engine::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f); }

// Records every hook call; `pose` is what a real subclass would show (0 start state, 1 end state).
class RecordingAnimation : public game::AnimationBehaviour {
public:
    RecordingAnimation() {
        curve = linearCurve();
        backCurve = linearCurve();
    }

    int begins = 0;
    int dones = 0;
    std::vector<float> progress;
    float pose = -1.0f;
    std::function<void()> onDone;  // runs inside onAnimationDone

    bool playingBack() const { return playBack; }

protected:
    void onAnimationBegin() override { ++begins; }
    void onAnimationProgress(float value) override {
        progress.push_back(value);
        pose = value;
    }
    void onAnimationDone() override {
        ++dones;
        pose = playBack ? 0.0f : 1.0f;
        if (onDone) onDone();
    }
};

// Hears runs start and end, as "start fwd", "done back", prefixed with its name when it has one.
class RecordingListener : public engine::Component, public game::AnimationBehaviour::Callback {
public:
    std::string name;
    std::vector<std::string>* events = nullptr;  // shared between listeners to see the order
    std::vector<std::string> own;
    std::function<void(game::AnimationBehaviour&)> onStart;
    std::function<void(game::AnimationBehaviour&)> onDoneCall;

    void animationStart(game::AnimationBehaviour& animation) override {
        record("start", animation);
        if (onStart) onStart(animation);
    }
    void animationDone(game::AnimationBehaviour& animation) override {
        record("done", animation);
        if (onDoneCall) onDoneCall(animation);
    }

private:
    void record(const char* what, const game::AnimationBehaviour& animation) {
        std::string text = (name.empty() ? "" : name + " ") + what + (animation.isPlayingBack() ? " back" : " fwd");
        own.push_back(text);
        if (events) events->push_back(text);
    }
};

}  // namespace animation_tests
