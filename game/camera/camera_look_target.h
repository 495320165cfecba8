#pragma once
// CameraLookTarget: an object that offers the camera a placement to look from (a set piece, a
// speaker). The cinematics implement it; the camera asks for it when zooming to an object.
#include "game/foundation/position_and_rotation.h"

namespace game {

class CameraLookTarget {
public:
    virtual ~CameraLookTarget() = default;
    virtual PositionAndRotation getCameraLookTransform() = 0;
};

}  // namespace game
