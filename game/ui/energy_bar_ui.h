#pragma once
// EnergyBarUI: the bar of the boy's super power. Each part (the charge, and an extra part in
// front of it) is a mask as wide as the fraction filled over a fill as wide as the whole bar, so
// the fill is revealed, not stretched. Both labels show the value.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class EnergyBarUI : public engine::Component {
public:
    // Settings (level data).
    engine::Ref<engine::RectTransform> rectTransform;  // the bar; the one on this object when not set
    engine::Ref<engine::RectTransform> barMask;
    engine::Ref<engine::RectTransform> fill;
    engine::Ref<engine::RectTransform> barMask2;
    engine::Ref<engine::RectTransform> fill2;
    engine::Ref<engine::Text> valueLabel1;
    engine::Ref<engine::Text> valueLabel2;

    // State: what the bar shows (clamped to 0..1; NaN shows empty).
    float shownFilled = 0;
    float shownExtraFilled = 0;
    int shownValue = 0;

    void setValue(int value);
    void setFilled(float fraction);
    void setExtraFilled(float fraction);

    // 0..1; NaN gives 0.
    static float safeFraction(float fraction);

    void awake() override;

    static void declareFields(engine::Fields<EnergyBarUI>& f);

private:
    void reveal(engine::RectTransform* mask, engine::RectTransform* revealed, float fraction);
};

}  // namespace game
