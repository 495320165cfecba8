/*
 * Moves an object between stored placements by blending from a snapshot of its current placement
 * to a copy of the target. perform keeps its move in the state member, which update steps, while
 * performRoutine keeps one in its own frame and steps it itself. Both use stepState, which empties
 * the optional it is given when the move is over.
 */
#include "game/foundation/state_change_animation.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/foundation/position_rotation_and_scale_codec.h"

namespace game {

void StateChangeAnimation::declareFields(engine::Fields<StateChangeAnimation>& f) {
    f.field("states", &StateChangeAnimation::states)
        .field("duration", &StateChangeAnimation::duration)
        .field("curve", &StateChangeAnimation::curve);
    f.operation("perform", &StateChangeAnimation::perform).operation("performImmediately", &StateChangeAnimation::performImmediately);
}

// Returns null after logging when the index is out of range; callers then leave the object alone.
// The pointer leads into states, so callers copy or use the placement at once.
const PositionRotationAndScale* StateChangeAnimation::stored(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < states.size()) return &states[static_cast<size_t>(index)];
    engine::log::error("StateChangeAnimation has no state " + std::to_string(index) + " (it has " +
                           std::to_string(states.size()) + ")",
                       &gameObject());
    return nullptr;
}

void StateChangeAnimation::place(const PositionRotationAndScale& placement) {
    engine::Transform& placed = transform();
    placed.setLocalPosition(placement.position);
    placed.setRotation(placement.rotation);
    placed.setLocalScale(placement.scale);
}

void StateChangeAnimation::perform(int index) {
    const PositionRotationAndScale* target = stored(index);
    if (!target) return;
    state = State{gameObject().engine().time().time, getPositionRotationAndScale(gameObject()), *target};
}

void StateChangeAnimation::performImmediately(int index) {
    if (const PositionRotationAndScale* target = stored(index)) place(*target);
}

engine::Routine StateChangeAnimation::performRoutine(int index) {
    const PositionRotationAndScale* target = stored(index);
    if (!target) co_return;
    engine::Ref<StateChangeAnimation> self(this);
    std::optional<State> move = State{gameObject().engine().time().time, getPositionRotationAndScale(gameObject()), *target};
    while (true) {
        // Stepped before the first wait, so with a duration of 0 the object is placed and the
        // routine ends without waiting a frame.
        stepState(move);
        if (!move) co_return;
        co_await engine::waitEndOfFrame();
        // The component may have been destroyed during the wait, so self is checked before any
        // member is used again.
        if (!self) co_return;
    }
}

void StateChangeAnimation::update() {
    if (state) stepState(state);
}

void StateChangeAnimation::stepState(std::optional<State>& move) {
    const double elapsed = gameObject().engine().time().time - move->startTime;
    // No length: the move is over at once (instead of dividing by zero).
    if (!(duration > 0.0f) || elapsed / duration > 1.0) {
        // Copied out first, because reset destroys the placement held in move.
        const PositionRotationAndScale target = move->targetState;
        move.reset();
        place(target);
        return;
    }
    // With duration 2 and 1 second elapsed, the curve is read at 0.5.
    const float a = curve.evaluate(static_cast<float>(elapsed / duration));
    const State& s = *move;
    engine::Transform& placed = transform();
    placed.setLocalPosition(engine::Vector3::lerp(s.initialState.position, s.targetState.position, a));
    placed.setRotation(engine::Quaternion::lerp(s.initialState.rotation, s.targetState.rotation, a));
    placed.setLocalScale(engine::Vector3::lerp(s.initialState.scale, s.targetState.scale, a));
}

}  // namespace game
