/*
 * Keeps a displayed number moving toward a requested one. Both setData forms end in updateData,
 * which records the target, works out the step size and the wait between steps, then either jumps
 * to the target or makes sure a routine is counting. The routine reads the target, step and wait
 * afresh on each pass, so a change that arrives mid-count redirects the running routine instead of
 * starting a second one.
 */
#include "game/ui/ui_item_count.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/color_operations.h"
#include "game/foundation/wait.h"
#include "game/state/resource_type.h"

namespace game {

void UIItemCount::declareFields(engine::Fields<UIItemCount>& f) {
    f.field("iconImage", &UIItemCount::iconImage)
        .field("countLabel2", &UIItemCount::countLabel2)
        .field("totalLabel", &UIItemCount::totalLabel)
        .field("currentCount", &UIItemCount::currentCount)
        .field("targetCount", &UIItemCount::targetCount)
        .field("currentTextColour", &UIItemCount::currentTextColour);
}

std::string UIItemCount::countText(int count, const engine::Color& colour) {
    const engine::Color32 c = toColor32(colour);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.r, c.g, c.b);
    return "<color=#" + std::string(hex) + ">" + std::to_string(count) + "</color>";
}

void UIItemCount::setData(std::shared_ptr<const engine::Sprite> icon, int count, const engine::Color& textColour) {
    setData(std::move(icon), count, 0, textColour);
}

void UIItemCount::setData(std::shared_ptr<const engine::Sprite> icon, int count, int newTotal, const engine::Color& textColour) {
    // Done before updateData, which looks at activeInHierarchy: a counter hidden by a count of 0
    // takes the jump there, as a routine is started only for an active one.
    gameObject().setActive(count != 0);
    bool animated = true;
    if (engine::Image* image = iconImage.get(); image && image->sharedSprite() != icon) {
        image->setSprite(std::move(icon));
        animated = false;
    }
    updateData(count, newTotal, textColour, animated);
}

void UIItemCount::updateData(int count, int newTotal, const engine::Color& textColour, bool animated) {
    targetCount = count;
    countIncreasing = currentCount < targetCount;
    const int distance = std::abs(currentCount - targetCount);
    // A distance of 20 gives steps of 1 with waits of 0.4 / 20 = 0.02 s; a distance of 200 gives
    // steps of 4 with waits of 0.4 / 50 = 0.008 s.
    stepAmount = distance <= kMaxSteps ? 1 : distance / kMaxSteps;
    // Nothing to count: keep the last wait instead of dividing by 0.
    if (distance > 0) waitTime = kCountDuration / static_cast<float>(std::min(distance, kMaxSteps));
    currentTextColour = textColour;
    total = newTotal;
    if (!animated || !gameObject().activeInHierarchy()) {
        // The handle is needed to stop the routine, so it is dropped only afterwards.
        if (counting_) stopRoutine(*counting_);
        counting_.reset();
        isCounting = false;
        currentCount = targetCount;
        updateLabel();
    } else if (!countRunning()) {
        // (A count stopped with its object, hidden mid-count, is started again.)
        isCounting = true;
        counting_ = startRoutine(countRoutine());
    } else {
        // The running routine takes up the new target at its next step; the colour and total show
        // at once.
        updateLabel();
    }
}

engine::Routine UIItemCount::countRoutine() {
    while (currentCount != targetCount) {
        // Toward the target, never past it (it may have moved since the last step).
        if (currentCount < targetCount) {
            currentCount = std::min(currentCount + stepAmount, targetCount);
        } else {
            currentCount = std::max(currentCount - stepAmount, targetCount);
        }
        updateLabel();
        co_await Wait::seconds(waitTime);
    }
    isCounting = false;
    counting_.reset();
}

bool UIItemCount::countRunning() const {
    // The flag alone is not enough: a routine stopped from outside does not reach its last lines,
    // which leaves both isCounting and the handle set.
    return isCounting && counting_ && gameObject().engine().routines().isRunning(*counting_);
}

void UIItemCount::updateLabel() {
    if (engine::Text* label = countLabel2.get()) label->setText(countText(currentCount, currentTextColour));
    if (engine::Text* label = totalLabel.get()) {
        label->setText(std::to_string(total));
        // Compared with the number on show, not the target: with a total of 10, a count from 8 to
        // 12 turns red at 11.
        label->setColor(total < currentCount ? engine::Color::red() : engine::Color::white());
    }
}

}  // namespace game
