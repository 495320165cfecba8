#pragma once
// KeepWorldPosition: keeps a child where it is in the world while its parent turns. Each time it
// is enabled it remembers its world offset from the parent and its world rotation; every frame,
// after the others have moved things, it goes back to parent position + offset with that rotation.
// Without a parent it simply stays put.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace game {

class KeepWorldPosition : public engine::Component {
public:
    engine::Vector3 offset;
    engine::Quaternion worldRotation;

    void onEnable() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<KeepWorldPosition>& f);

private:
    engine::Vector3 parentPosition() const;
};

}  // namespace game
