#include "game/foundation/animation_behaviour.h"

#include <limits>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"

namespace game {

void AnimationBehaviour::declareFields(engine::Fields<AnimationBehaviour>& f) {
    f.field("curve", &AnimationBehaviour::curve)
        .field("backCurve", &AnimationBehaviour::backCurve)
        .field("duration", &AnimationBehaviour::duration)
        .field("ignoreTimeScale", &AnimationBehaviour::ignoreTimeScale)
        .field("startAnimation", &AnimationBehaviour::startAnimation)
        .field("onCompletion", &AnimationBehaviour::onCompletion)
        .field("onBackCompletion", &AnimationBehaviour::onBackCompletion);
    f.operation("beginAnimation", &AnimationBehaviour::beginAnimation)
        .operation("beginAnimationBack", &AnimationBehaviour::beginAnimationBack)
        .operation("endAnimation", &AnimationBehaviour::endAnimation)
        .operation("finishAnimation", &AnimationBehaviour::finishAnimation)
        .operation("finishAnimationBack", &AnimationBehaviour::finishAnimationBack)
        .operation("resetAnimation", &AnimationBehaviour::resetAnimation)
        .operation("setIgnoreTimeScale", &AnimationBehaviour::setIgnoreTimeScale);
}

double AnimationBehaviour::currentTime() const {
    const engine::Time& clocks = gameObject().engine().time();
    return ignoreTimeScale ? clocks.unscaledTime : clocks.time;
}

void AnimationBehaviour::setIgnoreTimeScale(bool ignore) {
    if (ignore == ignoreTimeScale) return;
    if (startTime) {
        // Keep the elapsed time: the run goes on from where it was on the other clock.
        const engine::Time& clocks = gameObject().engine().time();
        const double difference = clocks.time - clocks.unscaledTime;
        *startTime += ignore ? -difference : difference;
    }
    ignoreTimeScale = ignore;
}

void AnimationBehaviour::beginAnimation() { beginRun(false); }

void AnimationBehaviour::beginAnimationBack() { beginRun(true); }

void AnimationBehaviour::beginRun(bool backward) {
    startTime = currentTime();
    playBack = backward;
    setEnabled(true);  // stepped every frame from now on
    callBegin();
    callbacks.notify([this](Callback& listener) {
        engine::guarded("animationStart", &gameObject(), [&] { listener.animationStart(*this); });
    });
    step(startTime, true);
}

void AnimationBehaviour::endAnimation() {
    startTime.reset();
    callDone();
    // Chosen before the listeners run; loopBack looks at the direction after they have run.
    const CompletionAction action = playBack ? onBackCompletion : onCompletion;
    callbacks.notify([this](Callback& listener) {
        engine::guarded("animationDone", &gameObject(), [&] { listener.animationDone(*this); });
    });
    switch (action) {
        case CompletionAction::none:
            break;
        case CompletionAction::disable:
            gameObject().setActive(false);
            break;
        case CompletionAction::destroy:
            engine::destroy(&gameObject());
            break;
        case CompletionAction::loop:
            beginAnimation();
            break;
        case CompletionAction::loopBack:
            if (playBack) {
                beginAnimation();
            } else {
                beginAnimationBack();
            }
            break;
    }
}

void AnimationBehaviour::stepAnimation(std::optional<double> runStart) { step(runStart, false); }

void AnimationBehaviour::step(std::optional<double> runStart, bool immediate) {
    if (!runStart) {
        setEnabled(false);  // idle: stop costing per-frame work
        return;
    }
    float t;
    if (duration > 0.0f) {
        t = static_cast<float>((currentTime() - *runStart) / duration);
    } else {
        // A run of no length would divide by zero and pose NaN (and, frozen, never end). It shows
        // its end pose at once and ends at the next step; ending inside the begin call itself
        // would let a loop completion restart it forever within one frame.
        t = immediate ? 1.0f : std::numeric_limits<float>::infinity();
    }
    if (t > 1.0f) {
        endAnimation();
    } else {
        updateAnimation(t);
    }
}

void AnimationBehaviour::updateAnimation(float time) {
    callProgress(playBack ? 1.0f - backCurve.evaluate(time) : curve.evaluate(time));
}

void AnimationBehaviour::invokeProgress(bool done, float progress, bool backwards) {
    playBack = backwards;
    if (done) {
        callDone();
    } else {
        callProgress(backwards ? backCurve.evaluate(progress) : curve.evaluate(progress));
    }
}

void AnimationBehaviour::finishAnimation() { callDone(); }

void AnimationBehaviour::finishAnimationBack() {
    playBack = true;
    callDone();
}

void AnimationBehaviour::resetAnimation(bool backwards) {
    playBack = backwards;
    callBegin();
}

void AnimationBehaviour::registerCallback(Callback* listener) { callbacks.add(listener); }

engine::Routine AnimationBehaviour::animationRoutine() {
    // The routine usually belongs to the caller, so this animation may be destroyed while the
    // routine waits: it checks before touching it again.
    engine::Ref<AnimationBehaviour> self(this);
    startTime = currentTime();
    while (true) {
        stepAnimation(startTime);
        if (!startTime) co_return;
        co_await engine::waitEndOfFrame();
        if (!self) co_return;
    }
}

float AnimationBehaviour::mapProgress(float progress, float start, float end, bool clamped) {
    if (clamped) {
        if (progress < start) return 0.0f;
        if (progress > end) return 1.0f;
    }
    // An empty sub-interval is a step at `start` (instead of 0 / 0).
    if (end == start) return progress < start ? 0.0f : 1.0f;
    return (progress - start) / (end - start);
}

void AnimationBehaviour::start() {
    if (!isAnimating() && startAnimation == AnimationStart::onStart) beginAnimation();
}

void AnimationBehaviour::onEnable() {
    if (!isAnimating() && startAnimation == AnimationStart::onEnable) beginAnimation();
}

void AnimationBehaviour::onDisable() {
    if (isAnimating()) endAnimation();
}

void AnimationBehaviour::update() { stepAnimation(startTime); }

void AnimationBehaviour::callBegin() {
    engine::guarded("onAnimationBegin", &gameObject(), [&] { onAnimationBegin(); });
}

void AnimationBehaviour::callDone() {
    engine::guarded("onAnimationDone", &gameObject(), [&] { onAnimationDone(); });
}

void AnimationBehaviour::callProgress(float progress) {
    engine::guarded("onAnimationProgress", &gameObject(), [&] { onAnimationProgress(progress); });
}

}  // namespace game
