#pragma once
// PickupLookAtCamera: keeps a pickup turned to the main camera, upright as the camera sees it:
// each frame its forward is the cross product of the way to the camera and the camera's right,
// with the camera's up as up.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class PickupLookAtCamera : public engine::Component {
public:
    void update() override;

    static void declareFields(engine::Fields<PickupLookAtCamera>& f);
};

}  // namespace game
