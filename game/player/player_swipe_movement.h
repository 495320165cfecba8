#pragma once
// PlayerSwipeMovement: the boy's main touch movement. While the finger moves, each frame's finger
// motion, mapped onto the ground through the touch camera, sets the body's heading and a speed
// proportional to the finger's speed; when the finger lifts the boy coasts on the recent swipe,
// slowing by `momentum` every frame. A touch held almost still for `pressChangeTime` seconds is
// handed to the press movement (PlayerDPadMovement), which drives the boy until the finger lifts.
//
// The boy's movement-disable tokens switch this component off; while it is off the press movement
// does not drive the boy either (see PlayerDPadMovement).
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class AudioEffect;
class Boy;
class Levitating;
class PlayerCamera;
class PlayerDPadMovement;

class PlayerSwipeMovement : public engine::Component {
public:
    // One frame's swipe vector (on the ground, not a screen point) and when it was made, in
    // seconds since the level loaded.
    struct TouchAndTime {
        engine::Vector2 position;
        float time = 0;
    };
    // Where (screen pixels) and when (game time) the current touch began.
    struct PointAndTime {
        engine::Vector3 point;
        float time = 0;
    };

    static constexpr size_t kMaxLastTouches = 10;

    std::optional<engine::Vector3> previousPosition;
    std::optional<engine::Vector3> delta;  // coasting vector after release: x, y are ground x, z
    float movementSpeed = 10;
    float momentum = 0.95f;
    float maxMovement = 10;
    float velocityMinLimit = 0.5f;
    float cameraZoomoutOnMovement = 0.1f;
    bool enableInput = true;
    float bigSwipeDistanceThreshold = 1;
    float deadZone = 50;
    bool shouldSwitchToPressMovement = false;
    float pressMaxMovement = 20;
    float pressChangeTime = 0.2f;
    engine::Ref<Boy> boy;
    engine::Ref<engine::Camera> touchesCamera;
    engine::Ref<PlayerCamera> mainCameraController;
    engine::Ref<engine::GameObject> rotation;
    engine::Ref<AudioEffect> moveSound;
    std::vector<TouchAndTime> lastTouches;
    std::optional<int> touchFingerIndex;
    std::optional<engine::Vector3> lookTarget;
    std::optional<PointAndTime> initialTouch;
    float animatorSpeed = 0;
    float animatorSpeedVelocity = 0;
    float animatorSpeedY = 0;
    float animatorSpeedYVelocity = 0;
    std::optional<float> initialCameraDistance;
    bool ignoreCurrentTouch = false;

    void setEnableInput(bool enable);
    void resetInput(bool stopMovement);

    // This frame's swipe vector, or nothing (see the class comment for when).
    std::optional<engine::Vector2> touchDelta();
    // Average of the normalised recent swipe vectors (zero when there are none).
    engine::Vector2 directionFromLastTouches() const;
    // Recent swipe speed: entries weighted by freshness, fading to nothing after about a second.
    float velocityFromLastTouches() const;

    // The boy's body and press movement, found through the boy (nullptr when missing).
    Levitating* body() const;
    PlayerDPadMovement* pressMovement() const;

    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<PlayerSwipeMovement>& f);

private:
    void recordTouch(const engine::Vector2& swipe);
    void handBackFromPress(PlayerDPadMovement& press);
};

}  // namespace game
