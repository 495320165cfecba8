#pragma once
// RotationAnimation: turns its object about one world axis from `fromAngle` to `toAngle` (degrees),
// keeping the other two Euler angles it had when the run began. With `toNearest` it takes the
// short way round and holds at the ends; without, it interpolates the angles as numbers
// (unclamped), so it can spin more than half a turn.
#include "engine/assets/enum_names.h"
#include "engine/math/vector3.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class RotationAnimation : public AnimationBehaviour {
public:
    enum class Axis { x = 0, y = 1, z = 2 };

    Axis aroundAxis = Axis::x;
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    bool toNearest = true;

    static void declareFields(engine::Fields<RotationAnimation>& f);

protected:
    void onAnimationBegin() override;
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    void applyAngle(float angle);

    // World Euler angles remembered when a run began. Taken on first use as well, so posing
    // without a run (showing or hiding at once) keeps the object's other two angles.
    engine::Vector3 initialAngles_;
    bool remembered_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::RotationAnimation::Axis> {
    using E = game::RotationAnimation::Axis;
    static constexpr EnumName<E> names[] = {{E::x, "x"}, {E::y, "y"}, {E::z, "z"}};
};
