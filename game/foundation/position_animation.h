#pragma once
// PositionAnimation: moves its object from `from` to `to` (world or local space). Interpolation is
// unclamped, so an overshooting curve carries the object past the ends.
#include "engine/math/vector3.h"
#include "game/foundation/animation_behaviour.h"
#include "game/foundation/animation_space.h"

namespace game {

class PositionAnimation : public AnimationBehaviour {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    AnimationSpace space = AnimationSpace::world;

    // Editing helpers: take an end from where the object is now, or move the object to an end.
    void setFromToCurrent() { from = currentPosition(); }
    void setToToCurrent() { to = currentPosition(); }
    void moveToFrom() { place(from); }
    void moveToTo() { place(to); }

    static void declareFields(engine::Fields<PositionAnimation>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    engine::Vector3 currentPosition() const;
    void place(const engine::Vector3& position);
};

}  // namespace game
