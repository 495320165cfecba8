#pragma once
// CameraController: the main camera follows its look target from the direction in which it first
// saw it, at a zoom distance, easing there every frame. Others bend the framing: an override
// target with its own distance and move time, a fixed override placement (wins over everything),
// a secondary target kept in view, and a zoom to an object that freezes the game. Invalid numbers
// snap the camera to its target and send a diagnostic report.
#include <optional>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/foundation/ignore_time_scale.h"
#include "game/foundation/position_and_rotation.h"
#include "game/player/player_camera.h"

namespace game {

class CameraController : public engine::Component, public IgnoreTimeScale, public PlayerCamera {
public:
    static constexpr float kRotationSmoothTime = 0.3f;

    engine::Ref<engine::GameObject> lookTarget;
    engine::Ref<engine::GameObject> overrideTarget;
    engine::Vector3 lookDirection;  // unit vector from the look target to the camera, measured on waking
    engine::Vector3 smoothDampVelocity;
    bool ignoreTimeScale = false;
    float distance = 20;
    float minDistance = 2;
    float maxDistance = 100;
    float moveTime = 0.2f;
    engine::Vector3 lookOffset;
    std::optional<float> overrideDistance;
    std::optional<float> overrideMoveTime;
    engine::Ref<engine::GameObject> secondaryLookTarget;
    float multitargetPreference = 0.5f;
    float multitargetDistanceMultiplyer = 1.2f;
    engine::Quaternion initialRotation = engine::Quaternion::identity();
    float smoothDampAngleVelocityX = 0;
    float smoothDampAngleVelocityY = 0;
    float smoothDampAngleVelocityZ = 0;
    std::optional<PositionAndRotation> overrideLook;

    float getDistance() const;
    engine::Vector3 getTarget() const;
    engine::Vector3 targetPosition() const;
    engine::Quaternion targetRotation() const;
    float deltaTime() const;

    void setTarget(engine::GameObject* target) override { lookTarget = target; }
    engine::GameObject* getLookTarget() const override { return lookTarget.get(); }
    void setZoomDistance(float zoom) override;
    float getZoomDistance() const override { return distance; }
    void setMoveTime(float time) override { moveTime = time; }
    float getMoveTime() const override { return overrideMoveTime ? *overrideMoveTime : moveTime; }
    void moveImmediatelyToTarget() override;
    void setIgnoreTimeScale(bool ignore) override { ignoreTimeScale = ignore; }

    void setOverrideLook(const engine::GameObject& object);
    void setOverrideLook(const PositionAndRotation& look) { overrideLook = look; }
    void resetOverrideLook() { overrideLook.reset(); }
    void setOverrideTarget(engine::GameObject* target, float targetDistance, float targetMoveTime);
    void resetOverrideTarget();

    void zoomToObject(engine::GameObject* obj, float zoomDistance, float time);
    engine::Routine zoomToObjectRoutine(engine::Ref<engine::GameObject> obj, float zoomDistance, float time);

    // The diagnostic text sent when something stays invalid.
    std::string nanReport(const engine::Vector3& currentEuler, const engine::Vector3& targetEuler) const;

    void awake() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<CameraController>& f);
};

}  // namespace game
