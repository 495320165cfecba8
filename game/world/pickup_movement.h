#pragma once
// PickupMovement: flies a pickup to a target (the boy, when a sucker drew it). From the first
// frame with a target, each frame moves it part of the way: the blend from where it is to the
// target by the share of `duration` elapsed, so it arrives within `duration` at the latest. The
// flight alone carries the pickup: when it starts, the rigid body and the solid colliders on the
// pickup's object are switched off (gravity would pull it off course, and it would shove the boy
// it flies into); its trigger stays, so the boy's probe still meets it.
#include <optional>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

namespace game {

class PickupMovement : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    std::optional<double> startTime;  // game time of the flight's first frame (not level data)
    float duration = 1;               // seconds; 0 or less arrives at once
    engine::AnimationCurve movementCurve;  // carried with the level data

    // Sets the target while the component is enabled.
    void moveTo(engine::GameObject* newTarget);

    void update() override;

    static void declareFields(engine::Fields<PickupMovement>& f);
};

}  // namespace game
