/*
 * Turns combo steps into a yaw on the sword's pivot. start subscribes onStep to the animation's
 * combo-state event, onStep records the step and its time, and update derives the angle from the
 * time passed until the sweep ends.
 */
#include "game/player/sword_swing.h"

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "game/player/player_animation.h"

namespace game {

void SwordSwing::declareFields(engine::Fields<SwordSwing>& f) {
    f.field("animation", &SwordSwing::animation)
        .field("swingTime", &SwordSwing::swingTime)
        .field("arc", &SwordSwing::arc)
        .field("thirdSwingTime", &SwordSwing::thirdSwingTime);
}

void SwordSwing::awake() { rest_ = transform().localRotation(); }

void SwordSwing::start() {
    if (PlayerAnimation* body = animation.get()) {
        body->combatStateChangedEvent.add(this, "SwordSwing.onStep", [this](int step) { onStep(step); });
    }
}

void SwordSwing::onStep(int step) {
    if (step < 1 || step > 3) return;  // a combo that ends lets the last sweep finish
    step_ = step;
    // A step that arrives during a sweep starts its own from the beginning.
    startTime_ = engine::time().time;
    swinging_ = true;
}

void SwordSwing::update() {
    if (!swinging_) return;
    const float length = step_ == 3 ? thirdSwingTime : swingTime;
    // With swingTime 0.2 and arc 140, step 1 after 0.05 s has t = 0.25 and yaw 35. A length of
    // zero or less ends the swing at once instead of dividing by it.
    const float t = length > 0 ? engine::mathf::clamp01(static_cast<float>((engine::time().time - startTime_) / length)) : 1.0f;
    const float half = arc * 0.5f;
    switch (step_) {
        case 1: yaw_ = engine::mathf::lerp(half, -half, t); break;
        case 2: yaw_ = engine::mathf::lerp(-half, half, t); break;
        default: yaw_ = engine::mathf::lerp(0.0f, 360.0f, t); break;
    }
    if (t >= 1) {
        swinging_ = false;
        yaw_ = 0;
    }
    transform().setLocalRotation(rest_ * engine::Quaternion::euler({0, yaw_, 0}));
}

}  // namespace game
