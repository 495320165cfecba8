#pragma once
// HealthBarUI: a small bar whose fill is scaled across to the fraction filled (0..1).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}

namespace game {

class HealthBarUI : public engine::Component {
public:
    engine::Ref<engine::RectTransform> fill;
    float filled = 1;  // as given; the fill shows it clamped to 0..1 (NaN shows empty)

    void setFilled(float fraction);

    static void declareFields(engine::Fields<HealthBarUI>& f);
};

}  // namespace game
