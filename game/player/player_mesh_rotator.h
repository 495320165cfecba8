#pragma once
// PlayerMeshRotator: turns the body mesh towards an attack target at once, or towards the move
// direction with smoothing. Both are set in the data or left empty (then it never turns).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace game {

class PlayerMeshRotator : public engine::Component {
public:
    engine::Ref<engine::GameObject> attackTarget;
    engine::Vector3 moveDirection;
    float rotationVelocity = 0;  // smoothing state
    float rotationSpeed = 0.1f;  // smoothing time

    void update() override;

    static void declareFields(engine::Fields<PlayerMeshRotator>& f);

private:
    void turnTowards(const engine::Vector3& direction, float smoothTime);
};

}  // namespace game
