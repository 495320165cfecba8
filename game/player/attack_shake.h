#pragma once
// AttackShake: what the sword needs from the camera shake. CameraShake implements it (the camera
// module builds on the player module, not the other way round).
namespace game {

class AttackShake {
public:
    virtual ~AttackShake() = default;
    virtual void performShake(float shakeAmount) = 0;
};

}  // namespace game
