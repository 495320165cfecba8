#pragma once
// PlayerCamera: what the boy's death needs from the follow camera. CameraController implements it
// (the camera module builds on the player module, not the other way round).
namespace engine {
class GameObject;
}

namespace game {

class PlayerCamera {
public:
    virtual ~PlayerCamera() = default;
    virtual float getZoomDistance() const = 0;
    virtual void setZoomDistance(float zoom) = 0;
    virtual float getMoveTime() const = 0;
    virtual void setMoveTime(float moveTime) = 0;
    virtual engine::GameObject* getLookTarget() const = 0;
    virtual void setTarget(engine::GameObject* target) = 0;
    virtual void setIgnoreTimeScale(bool ignore) = 0;
    virtual void moveImmediatelyToTarget() = 0;
};

}  // namespace game
