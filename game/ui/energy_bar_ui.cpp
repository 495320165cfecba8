/*
 * Sizes the masks and fills of a two-part bar and writes its number. setFilled and setExtraFilled
 * take the same path: safeFraction cleans the input, the result is stored, and reveal applies it
 * to that part's mask and fill. setValue stands apart and touches the labels only, so callers keep
 * number and fraction in step themselves.
 */
#include "game/ui/energy_bar_ui.h"

#include <cmath>
#include <string>

#include "engine/assets/fields.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

void EnergyBarUI::declareFields(engine::Fields<EnergyBarUI>& f) {
    f.field("rectTransform", &EnergyBarUI::rectTransform)
        .field("barMask", &EnergyBarUI::barMask)
        .field("fill", &EnergyBarUI::fill)
        .field("barMask2", &EnergyBarUI::barMask2)
        .field("fill2", &EnergyBarUI::fill2)
        .field("valueLabel1", &EnergyBarUI::valueLabel1)
        .field("valueLabel2", &EnergyBarUI::valueLabel2);
    f.operation("setValue", &EnergyBarUI::setValue)
        .operation("setFilled", &EnergyBarUI::setFilled)
        .operation("setExtraFilled", &EnergyBarUI::setExtraFilled);
}

void EnergyBarUI::awake() {
    // A rectangle set in the level data wins over the one on this object.
    if (!rectTransform) rectTransform = getComponent<engine::RectTransform>();
}

// NaN is tested first because comparisons with it are false, so a clamp could let it through.
float EnergyBarUI::safeFraction(float fraction) { return std::isnan(fraction) ? 0.0f : engine::mathf::clamp01(fraction); }

void EnergyBarUI::setValue(int value) {
    shownValue = value;
    const std::string text = std::to_string(value);
    if (engine::Text* label = valueLabel1.get()) label->setText(text);
    if (engine::Text* label = valueLabel2.get()) label->setText(text);
}

void EnergyBarUI::setFilled(float fraction) {
    shownFilled = safeFraction(fraction);
    reveal(barMask.get(), fill.get(), shownFilled);
}

void EnergyBarUI::setExtraFilled(float fraction) {
    shownExtraFilled = safeFraction(fraction);
    reveal(barMask2.get(), fill2.get(), shownExtraFilled);
}

void EnergyBarUI::reveal(engine::RectTransform* mask, engine::RectTransform* revealed, float fraction) {
    const engine::RectTransform* bar = rectTransform.get();
    // Without the bar's rectangle nothing is resized, though the caller has already stored the new
    // fraction.
    if (!bar) return;
    const float width = bar->rect().width;
    // For a bar 300 wide and a fraction of 0.25 the mask becomes 75 wide while the fill stays at
    // 300.
    if (mask) mask->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, fraction * width);
    // Set on each call, so the fill follows a bar whose width has changed since the last one.
    if (revealed) revealed->setSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}

}  // namespace game
