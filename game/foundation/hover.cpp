/*
 * Moves an object along local y on a sine of the scaled game clock, around the height stored by
 * start(), which therefore has to run before the first update().
 */
#include "game/foundation/hover.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void Hover::declareFields(engine::Fields<Hover>& f) {
    f.field("amount", &Hover::amount).field("speed", &Hover::speed);
    f.operation("setAmount", &Hover::setAmount);
}

void Hover::start() { startY = transform().localPosition().y; }

void Hover::update() {
    const double clock = gameObject().engine().time().time;
    // Read afresh each frame, so x and z set by others survive; only y is overwritten. With startY
    // 2 and amount 0.5, y stays within 1.5..2.5.
    engine::Vector3 position = transform().localPosition();
    position.y = startY + static_cast<float>(std::sin(clock * speed)) * amount;
    transform().setLocalPosition(position);
}

}  // namespace game
