#pragma once
// Hover: bobs its object up and down around the local height it had when it started:
// local y = start y + sin(scaled clock × `speed`) × `amount`.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"

namespace game {

class Hover : public engine::Component {
public:
    float amount = 1.0f;
    float speed = 1.0f;
    float startY = 0.0f;  // remembered when the component starts

    void setAmount(float value) { amount = value; }

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<Hover>& f);
};

}  // namespace game
