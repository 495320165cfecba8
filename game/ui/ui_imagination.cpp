#include "game/ui/ui_imagination.h"

#include <algorithm>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ui/ui_imagination_container.h"

namespace game {

void UIImagination::declareFields(engine::Fields<UIImagination>& f) {
    f.field("container", &UIImagination::container).field("label", &UIImagination::label);
}

void UIImagination::start() {
    if (UIImaginationContainer* flask = container.get()) flask->setHeight(-1);
    if (engine::Text* text = label.get()) text->setText("0");
}

float UIImagination::levelFor(std::int32_t amount, std::int32_t total) {
    // A level without imagination would divide by 0 and fill the mesh with NaN.
    if (total <= 0) return -1;
    const float fraction = std::clamp(static_cast<float>(amount) / static_cast<float>(total), 0.0f, 1.0f);
    return fraction * 2 - 1;
}

void UIImagination::setAmount(std::int32_t newAmount, std::int32_t newTotal) {
    amount = newAmount;
    total = newTotal;
    if (UIImaginationContainer* flask = container.get()) {
        // A hidden flask cannot splash; it takes the level at once so it is right when shown.
        if (flask->gameObject().activeInHierarchy()) {
            flask->splash(levelFor(amount, total));
        } else {
            flask->setHeight(levelFor(amount, total));
        }
    }
    if (engine::Text* text = label.get()) text->setText(std::to_string(amount));
}

}  // namespace game
