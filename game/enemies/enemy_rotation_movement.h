#pragma once
// EnemyRotationMovement: for enemies that only turn in place (a turret). While the enemy holds
// aggro it turns smoothly towards its attack target (the boy when none is set); otherwise it keeps
// its heading. With pullToGround it first drops onto the ground below it.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"

namespace game {

class Enemy;

class EnemyRotationMovement : public engine::Component {
public:
    static constexpr float kGroundRayLength = 20.0f;
    static constexpr float kMinimumTurn = 0.1f;  // degrees; smaller changes leave the object alone

    float rotationTime = 0.3f;
    engine::Ref<Enemy> enemy;
    bool pullToGround = false;
    uint32_t groundLayer = engine::Layers::kAll;
    float currentRotation = 0;  // yaw, degrees
    float rotationVelocity = 0;

    // The heading it turns towards this frame.
    float targetRotation() const;

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<EnemyRotationMovement>& f);
};

}  // namespace game
