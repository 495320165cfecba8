#pragma once
// What the boy's revive needs from parts not built yet: the main camera's wipe (CameraWipeAnimation
// of the camera effects work) and every enemy's health (EnemyHealth of the enemy work).
namespace game {

class ReviveWipe {
public:
    virtual ~ReviveWipe() = default;
    // Starts the wipe; the revive does not wait for it.
    virtual void animate() = 0;
};

class EnemyHealing {
public:
    virtual ~EnemyHealing() = default;
    virtual void regainHealth(int amount) = 0;
};

}  // namespace game
