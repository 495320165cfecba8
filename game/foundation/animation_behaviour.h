#pragma once
// AnimationBehaviour: the game's one way of changing something from a start value to an end value
// over a fixed time, shaped by a curve, forwards or backwards. Subclasses say WHAT changes through
// three hooks; this class owns the clock, the direction, the completion action and the listeners.
//
// Timing, which cinema events, panels and speech bubbles rely on:
//   - beginAnimation / beginAnimationBack: startTime = now on the chosen clock, direction set, the
//     component enabled, onAnimationBegin, listeners' animationStart, then one step at once (so the
//     first pose shows in the same frame). A run begun while another is under way replaces it
//     without reporting an end for the old one.
//   - each frame while enabled: t = elapsed / duration; t <= 1 (1 included) poses progress
//     curve(t) forwards or 1 - backCurve(t) backwards; the first step with t > 1 ends the run
//     (onAnimationDone poses the exact end state, listeners hear animationDone, then the
//     completion action); the step after that finds the animation idle and disables the component,
//     so an idle animation costs nothing per frame.
//   - disabling the component (or deactivating its object) mid-run ends the run at once.
//   - a run on the scaled clock stands still at time scale 0; one on the unscaled clock does not.
//   - a duration of 0 or less poses the end state at once and ends at the next step.
#include <optional>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "game/foundation/ignore_time_scale.h"

namespace game {

class AnimationBehaviour : public engine::Component, public IgnoreTimeScale {
public:
    enum class AnimationStart {
        no = 0,        // only started by a call
        onStart = 1,   // a forward run when the component starts, unless one is under way
        onEnable = 2,  // a forward run each time the component is enabled, unless one is under way
    };

    enum class CompletionAction {
        none = 0,
        disable = 1,   // the scene object is deactivated
        destroy = 2,   // the scene object is destroyed
        loop = 3,      // a new forward run at once
        loopBack = 4,  // ping-pong: backwards after a forward run, forwards after a backward one
    };

    // Listeners of runs. `animation.isPlayingBack()` tells which direction started or ended.
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void animationStart(AnimationBehaviour& animation) = 0;
        virtual void animationDone(AnimationBehaviour& animation) = 0;
    };

    // Settings (level data).
    engine::AnimationCurve curve;      // forward shape over normalised time 0..1, rising 0 -> 1
    engine::AnimationCurve backCurve;  // backward shape, also authored rising 0 -> 1
    float duration = 0.3f;             // seconds, either direction
    bool ignoreTimeScale = false;      // true: the unscaled real clock
    AnimationStart startAnimation = AnimationStart::no;
    CompletionAction onCompletion = CompletionAction::none;
    CompletionAction onBackCompletion = CompletionAction::none;

    // Clock reading at which the current run began; absent while idle.
    std::optional<double> startTime;

    bool isAnimating() const { return startTime.has_value(); }
    bool isPlayingBack() const { return playBack; }

    // Switches clocks keeping the elapsed time of a run under way.
    void setIgnoreTimeScale(bool ignore) override;

    void beginAnimation();
    void beginAnimationBack();
    // Ends the current run now: end pose, listeners, completion action.
    void endAnimation();
    // Advances the run that began at `runStart` to the current clock reading; an absent start
    // disables the component.
    void stepAnimation(std::optional<double> runStart);
    // Poses normalised time `time` in the current direction.
    void updateAnimation(float time);
    // The clock chosen by ignoreTimeScale.
    double currentTime() const;
    // Poses by hand without running: sets the direction, then the end state (done) or the state for
    // the curve value at `progress`. Leaves startTime and the listeners alone.
    void invokeProgress(bool done, float progress, bool backwards);
    // Poses the end state of the current direction.
    void finishAnimation();
    // Poses the start state (the end of a backward run).
    void finishAnimationBack();
    // Sets the direction and calls onAnimationBegin.
    void resetAnimation(bool backwards);
    // Appends a listener (duplicates are kept). Listeners are held weakly: one that is gone is skipped.
    void registerCallback(Callback* listener);

    // A routine for callers that wait for one run: restarts the clock (direction, begin hook and
    // listeners are left to the caller), steps at the end of every frame and finishes when the run
    // has ended. A loop or loopBack completion restarts the run, so then it never finishes.
    virtual engine::Routine animationRoutine();

    // Maps the part start..end of a progress value onto 0..1; clamped: below start 0, above end 1.
    static float mapProgress(float progress, float start, float end, bool clamped);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void declareFields(engine::Fields<AnimationBehaviour>& f);

protected:
    AnimationBehaviour() = default;

    // Hooks. The base calls each inside an error boundary: a fault in one (a missing target) is
    // logged and the run, its listeners and its completion action go on.
    virtual void onAnimationBegin() {}
    // Applies the end state of the current direction.
    virtual void onAnimationDone() = 0;
    // Applies the state for a curve value (0 = start state, 1 = end state; may overshoot).
    virtual void onAnimationProgress(float progress) = 0;

    // Direction of the current or last run: true = backward.
    bool playBack = false;

private:
    void beginRun(bool backward);
    void step(std::optional<double> runStart, bool immediate);
    void callBegin();
    void callDone();
    void callProgress(float progress);

    engine::CallbackList<Callback> callbacks;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AnimationBehaviour::AnimationStart> {
    using E = game::AnimationBehaviour::AnimationStart;
    static constexpr EnumName<E> names[] = {{E::no, "no"}, {E::onStart, "onStart"}, {E::onEnable, "onEnable"}};
};

template <>
struct engine::EnumNames<game::AnimationBehaviour::CompletionAction> {
    using E = game::AnimationBehaviour::CompletionAction;
    static constexpr EnumName<E> names[] = {
        {E::none, "none"}, {E::disable, "disable"}, {E::destroy, "destroy"}, {E::loop, "loop"}, {E::loopBack, "loopBack"}};
};
