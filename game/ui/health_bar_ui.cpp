/*
 * Scales the fill's own x to the fraction and leaves y and z as the level set them.
 */
#include "game/ui/health_bar_ui.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace game {

void HealthBarUI::declareFields(engine::Fields<HealthBarUI>& f) {
    f.field("fill", &HealthBarUI::fill).field("filled", &HealthBarUI::filled);
    f.operation("setFilled", &HealthBarUI::setFilled);
}

void HealthBarUI::setFilled(float fraction) {
    filled = fraction;
    engine::RectTransform* bar = fill.get();
    if (!bar) return;
    engine::Vector3 scale = bar->transform().localScale();
    // NaN is tested before the clamp, which may let it through into the transform; 1.4 shows as 1,
    // -0.2 as 0.
    scale.x = std::isnan(fraction) ? 0.0f : engine::mathf::clamp01(fraction);
    bar->transform().setLocalScale(scale);
}

}  // namespace game
