#pragma once
// ShakyAnimation: shakes its object sideways: local x = initial x + `amount` × progress (a curve
// that swings around 0 makes the shake), y and z as they were. When a run ends the object is back
// at the local position it had when the component was created.
//
// The offset is added to the initial x, so an object away from its parent's origin shakes in place
// instead of jumping to x = 0 for the length of the shake.
#include "engine/math/vector3.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class ShakyAnimation : public AnimationBehaviour {
public:
    float amount = 1.0f;

    void awake() override;

    static void declareFields(engine::Fields<ShakyAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    engine::Vector3 initialPosition_;
};

}  // namespace game
