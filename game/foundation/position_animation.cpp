/*
 * Places the object between two ends as a run progresses. Reads and writes of the position go
 * through currentPosition and place, which pick the coordinates by space. The ends are plain
 * numbers in that space: changing space does not convert them.
 */
#include "game/foundation/position_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace game {

void PositionAnimation::declareFields(engine::Fields<PositionAnimation>& f) {
    f.base<AnimationBehaviour>().field("from", &PositionAnimation::from).field("to", &PositionAnimation::to).field("space", &PositionAnimation::space);
    f.operation("setFromToCurrent", &PositionAnimation::setFromToCurrent)
        .operation("setToToCurrent", &PositionAnimation::setToToCurrent)
        .operation("moveToFrom", &PositionAnimation::moveToFrom)
        .operation("moveToTo", &PositionAnimation::moveToTo);
}

engine::Vector3 PositionAnimation::currentPosition() const {
    return space == AnimationSpace::local ? transform().localPosition() : transform().position();
}

void PositionAnimation::place(const engine::Vector3& position) {
    if (space == AnimationSpace::local) {
        transform().setLocalPosition(position);
    } else {
        transform().setPosition(position);
    }
}

void PositionAnimation::onAnimationBegin() { place(playBack ? to : from); }

// Progress 0 means from and 1 means to, whichever way the run plays. With x going from 0 to 10,
// progress 1.1 gives 11.
void PositionAnimation::onAnimationProgress(float progress) {
    place(engine::Vector3::lerpUnclamped(from, to, progress));
}

void PositionAnimation::onAnimationDone() { place(playBack ? from : to); }

}  // namespace game
