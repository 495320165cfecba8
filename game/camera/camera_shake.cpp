/*
 * Turns animation progress into a local height: both entry points store `amount` before starting
 * the animation, since each progress step reads it.
 */
#include "game/camera/camera_shake.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace game {

void CameraShake::performShake(float shakeAmount) {
    amount = shakeAmount;
    beginAnimation();
}

engine::Routine CameraShake::performShakeRoutine(float shakeAmount) {
    amount = shakeAmount;
    co_await animationRoutine();
}

void CameraShake::onAnimationProgress(float progress) {
    engine::Vector3 local = transform().localPosition();
    // Overwrites y rather than adding to it, so the object's resting height must be 0. Amount 0.5
    // at progress 0.4 gives y = 0.2.
    local.y = amount * progress;
    transform().setLocalPosition(local);
}

void CameraShake::onAnimationDone() {
    engine::Vector3 local = transform().localPosition();
    local.y = 0;
    transform().setLocalPosition(local);
}

void CameraShake::declareFields(engine::Fields<CameraShake>& f) {
    f.base<AnimationBehaviour>().field("amount", &CameraShake::amount);
    f.operation("performShake", &CameraShake::performShake);
}

}  // namespace game
