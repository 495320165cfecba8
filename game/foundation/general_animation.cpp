/*
 * Works out a value from the time since a stored start, not by adding up frame steps. perform()
 * leaves its move in `state` for update() to advance, while performRoutine() keeps one inside its
 * coroutine; both go through stepState() and finish(). They share `current` and the listener, so
 * only their timing is separate.
 */
#include "game/foundation/general_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace game {

void GeneralAnimation::declareFields(engine::Fields<GeneralAnimation>& f) {
    f.field("progressEvent", &GeneralAnimation::progressEvent)
        .field("duration", &GeneralAnimation::duration)
        .field("curve", &GeneralAnimation::curve);
    f.operation("perform", &GeneralAnimation::perform).operation("performImmediately", &GeneralAnimation::performImmediately);
}

GeneralAnimation::State GeneralAnimation::stateTowards(float target) const {
    return State{gameObject().engine().time().time, current, target};
}

void GeneralAnimation::perform(float target) { state = stateTowards(target); }

void GeneralAnimation::performImmediately(float target) {
    state = stateTowards(target);
    finish(state);
}

engine::Routine GeneralAnimation::performRoutine(float target) {
    // The routine may belong to the caller: stop when this component is gone.
    engine::Ref<GeneralAnimation> self(this);
    std::optional<State> move = stateTowards(target);
    while (true) {
        // Stepped before the first wait, so a zero duration finishes without waiting for a frame.
        stepState(move);
        if (!move) co_return;
        co_await engine::waitEndOfFrame();
        if (!self) co_return;
    }
}

void GeneralAnimation::update() {
    if (state) stepState(state);
}

void GeneralAnimation::stepState(std::optional<State>& move) {
    // No length: the move is over at once (instead of dividing by zero).
    const double elapsed = gameObject().engine().time().time - move->startTime;
    // The negated test also catches a NaN duration. A ratio of exactly 1 still goes through the
    // curve, and the end is reported on a later step.
    const bool over = !(duration > 0.0f) || elapsed / duration > 1.0;
    if (over) {
        finish(move);
        return;
    }
    const float t = static_cast<float>(elapsed / duration);
    current = engine::mathf::lerp(move->from, move->to, curve.evaluate(t));
    if (Callbacks* listener = callbacks.get()) {
        listener->onProgress(current);
    } else {
        progressEvent.invoke(current);
    }
}

void GeneralAnimation::finish(std::optional<State>& move) {
    // Copied first, because the reset below discards the move it is read from.
    const float to = move->to;
    move.reset();  // cleared first: a listener may start the next move
    // Set before the report, so a move started by the listener begins at the end value.
    current = to;
    if (Callbacks* listener = callbacks.get()) {
        listener->onFinish();
    } else {
        progressEvent.invoke(to);
    }
}

}  // namespace game
