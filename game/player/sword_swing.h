#pragma once
// SwordSwing (on the pivot the boy's sword hangs from): turns the pivot through a swing whenever a
// combo step begins, so each tap is seen even when it strikes nothing. The first step sweeps from
// his right to his left, the second back again, the third turns him round once; between swings
// the pivot rests where it was placed. Steps come from the animation's combo-state changes.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"

namespace game {

class PlayerAnimation;

class SwordSwing : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<PlayerAnimation> animation;
    float swingTime = 0.2f;       // seconds of game time per sweep
    float arc = 140;              // degrees of the first two steps' sweep
    float thirdSwingTime = 0.35f;

    // The yaw (degrees, about the pivot's up) of the swing now playing; 0 at rest.
    float yaw() const { return yaw_; }
    void onStep(int step);

    void awake() override;
    void start() override;
    void update() override;

    static void declareFields(engine::Fields<SwordSwing>& f);

private:
    engine::Quaternion rest_;
    int step_ = 0;
    double startTime_ = 0;
    bool swinging_ = false;
    float yaw_ = 0;
};

}  // namespace game
