#pragma once
// PlayerDPadMovement: the press-and-hold joystick. The swipe movement hands a touch over to it
// when the finger is held almost still; the point where the finger went down becomes the
// joystick's centre (an arrow is shown there) and the boy walks toward the finger's direction
// from that centre, faster the farther the finger is from it. Use ends when the finger lifts.
//
// It drives the boy only while `movementUsed` is set, its input is enabled and the swipe
// movement it partners is switched on: the boy's movement-disable tokens switch the swipe
// movement off, and a boy without controls must not walk through a held press.
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "game/player/direction_and_distance.h"

namespace engine {
class Camera;
class Image;
class Template;
struct Sprite;
}  // namespace engine

namespace game {

class AnimationBehaviour;
class Levitating;
class PlayerAnimation;
class PlayerCamera;
class PlayerSwipeMovement;

class PlayerDPadMovement : public engine::Component {
public:
    static constexpr float kCentreSnapPixels = 10;     // a finger this near the centre is on it
    static constexpr float kArrowDelay = 0.4f;         // real seconds before the arrow shows
    static constexpr float kCameraZoomoutOnMovement = 0.2f;

    bool enableInput = true;
    bool movementUsed = false;
    float movementMultiplier = 1;
    float maxMovement = 1;
    float minumumMovement = 0.2f;
    float centerZoneRadius = 0.05f;
    engine::Ref<engine::Camera> touchesCamera;
    engine::Ref<Levitating> levitating;
    engine::Ref<engine::GameObject> rotationTarget;
    const engine::Template* movementArrowTemplate = nullptr;
    // Set by code: level data cannot name sprites yet.
    std::shared_ptr<const engine::Sprite> movementCircleWithArrow;
    std::shared_ptr<const engine::Sprite> movementCircleWithoutArrow;
    engine::Ref<PlayerSwipeMovement> swipeMovement;
    engine::Ref<PlayerAnimation> animation;
    engine::Ref<PlayerCamera> mainCameraController;
    engine::Ref<engine::GameObject> _movementArrow;
    engine::Ref<AnimationBehaviour> _movementArrowFade;
    engine::Ref<engine::Image> _movementArrowImage;
    std::optional<float> movementTime;
    bool movementArrowHidden = false;
    DirectionAndDistance previousMovement;
    std::vector<engine::Vector2> previousPoints;
    float speedChangeVelocity = 0;
    std::optional<float> initialCameraDistance;
    std::optional<int> touchFingerIndex;
    float animatorSpeedY = 0;
    float animatorSpeedYVelocity = 0;

    // The arrow, created under the interface canvas on first use (nullptr when there is none).
    engine::GameObject* movementArrow();
    AnimationBehaviour* movementArrowFade();
    engine::Image* movementArrowImage();
    // Whether the arrow is showing now.
    bool arrowShown() const { return arrowShown_; }

    void setMovementUsed(bool used);
    // Clears the centre; with `stopMovement` also the remembered movement. Stops driving the boy.
    void resetInput(bool stopMovement);
    // Forgets the followed finger.
    void resetInput();
    void setEnableInput(bool enable);
    // A scene change is starting: the arrow hides and stays hidden.
    bool onSceneChangeStarted();

    // This frame's joystick reading.
    std::optional<DirectionAndDistance> currentSwipe();
    DirectionAndDistance swipeToMovement(const std::optional<DirectionAndDistance>& swipe) const;
    // Whether the partner allows driving: a switched-off swipe movement (movement tokens) stops it.
    bool partnerAllowsMovement() const;

    void start() override;
    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<PlayerDPadMovement>& f);

private:
    void showArrow(bool show);

    bool arrowShown_ = false;
    bool arrowLookedUp_ = false;
};

}  // namespace game
