#pragma once
// FullRotationAnimation: turns its object from the Euler angles `from` to `to` (degrees, world or
// local space), each angle interpolated on its own and unclamped (no shortest-way rule, so
// 0 -> 360 is a full turn).
#include "engine/math/vector3.h"
#include "game/foundation/animation_behaviour.h"
#include "game/foundation/animation_space.h"

namespace game {

class FullRotationAnimation : public AnimationBehaviour {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    AnimationSpace space = AnimationSpace::world;

    // Editing helpers: take an end from the object's rotation now, or turn the object to an end.
    void setFromToCurrent() { from = currentAngles(); }
    void setToToCurrent() { to = currentAngles(); }
    void moveToFrom() { place(from); }
    void moveToTo() { place(to); }

    static void declareFields(engine::Fields<FullRotationAnimation>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    engine::Vector3 currentAngles() const;
    void place(const engine::Vector3& angles);
};

}  // namespace game
