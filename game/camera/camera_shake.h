#pragma once
// CameraShake: a vertical shake of the camera rig's child for heavy blows; the animation's curve
// shapes it, `amount` is its height.
#include "engine/core/routine.h"
#include "game/foundation/animation_behaviour.h"
#include "game/player/attack_shake.h"

namespace game {

class CameraShake : public AnimationBehaviour, public AttackShake {
public:
    float amount = 0;

    void performShake(float shakeAmount) override;
    engine::Routine performShakeRoutine(float shakeAmount);

    static void declareFields(engine::Fields<CameraShake>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;
};

}  // namespace game
