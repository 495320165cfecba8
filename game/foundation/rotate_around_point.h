#pragma once
// RotateAroundPoint: circles its object around `point` in the horizontal plane with a vertical
// wave: a = timeOffset + scaled clock × speed × π; world position = point + radius ×
// (cos a, sin(waveFrequency × a) × waveStrength, sin a).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class RotateAroundPoint : public engine::Component {
public:
    engine::Ref<engine::GameObject> point;
    float radius = 1.0f;
    float timeOffset = 0.0f;
    float speed = 1.0f;
    float waveFrequency = 1.0f;
    float waveStrength = 1.0f;

    void update() override;

    static void declareFields(engine::Fields<RotateAroundPoint>& f);
};

}  // namespace game
