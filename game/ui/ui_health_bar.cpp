/*
 * Keeps a row of heart copies in step with two numbers: how many hearts there are and how many are
 * full. show() stores both and calls refresh(), which fits the row's length, checks the low-health
 * warning, then starts one routine that changes the hearts in turn; a hidden bar is set at once
 * instead. previousFilled carries the last count from one refresh to the next, so it may be
 * overwritten only after the warning and the direction have been worked out from it.
 */
#include "game/ui/ui_health_bar.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/ui/horizontal_layout_group.h"
#include "game/audio/audio_effect.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/image_colour_animation.h"
#include "game/foundation/wait.h"
#include "game/ui/ui_health_bar_heart.h"

namespace game {

void UIHealthBar::declareFields(engine::Fields<UIHealthBar>& f) {
    f.field("ignoreTimeScale", &UIHealthBar::ignoreTimeScale)
        .field("stack", &UIHealthBar::stack)
        .field("lowHealthSound", &UIHealthBar::lowHealthSound)
        .field("lowHealthAnimation", &UIHealthBar::lowHealthAnimation)
        .field("heartTemplate", &UIHealthBar::heartTemplate)
        .field("total", &UIHealthBar::total)
        .field("filled", &UIHealthBar::filled)
        .field("previousFilled", &UIHealthBar::previousFilled);
    f.operation("refresh", &UIHealthBar::refresh).operation("refreshInstantly", &UIHealthBar::refreshInstantly);
}

void UIHealthBar::start() {
    if (UIHealthBarHeart* heart = heartTemplate.get()) heart->gameObject().setActive(false);
    refreshInstantly();
}

void UIHealthBar::show(int totalHearts, int filledHearts) {
    total = totalHearts;
    filled = filledHearts;
    refresh();
}

void UIHealthBar::addMissingHearts() {
    // Hearts destroyed elsewhere leave empty references; they go first so that the loop counts
    // live hearts only.
    std::erase_if(hearts, [](const engine::Ref<UIHealthBarHeart>& heart) { return !heart; });
    UIHealthBarHeart* source = heartTemplate.get();
    engine::Transform* parent = stack ? &stack->transform() : &transform();
    while (source && static_cast<int>(hearts.size()) < total) {
        engine::GameObject* copy = engine::instantiate(source->gameObject(), parent);
        UIHealthBarHeart* heart = copy ? copy->getComponent<UIHealthBarHeart>() : nullptr;
        // Without a usable copy the row would not grow and the loop would never end.
        if (!heart) break;
        copy->setActive(true);
        // New hearts start full, and the caller then empties those beyond filled: growing from 3
        // to 5 with filled at 3 adds hearts 3 and 4 full, and the fill animation breaks them.
        heart->setFilled(true);
        hearts.emplace_back(heart);
    }
    updateSpacing();
}

void UIHealthBar::removeExtraHearts() {
    std::erase_if(hearts, [](const engine::Ref<UIHealthBarHeart>& heart) { return !heart; });
    // A negative total counts as 0; compared as it is, it would lead to back() on an empty row.
    while (static_cast<int>(hearts.size()) > std::max(total, 0)) {
        engine::GameObject& last = hearts.back()->gameObject();
        last.setActive(false);
        hearts.pop_back();
        engine::destroy(&last);
    }
    updateSpacing();
}

void UIHealthBar::updateSpacing() {
    engine::HorizontalLayoutGroup* layout = stack.get();
    if (!layout) return;
    layout->setSpacing(hearts.size() < 6 ? 5.0f : 0.0f);
    // The row changes only here, so its group may be switched off and spared its work every frame.
    if (laidOutHearts_ == hearts.size()) return;
    // The length starts at the largest size_t, so the first call lays out even an empty row.
    laidOutHearts_ = hearts.size();
    layout->layout();
}

void UIHealthBar::refreshInstantly() {
    addMissingHearts();
    for (size_t i = 0; i < hearts.size(); ++i) {
        if (UIHealthBarHeart* heart = hearts[i].get()) heart->setFilled(static_cast<int>(i) < filled);
    }
    previousFilled = filled;
}

void UIHealthBar::checkLowHealth() {
    // The warning needs a drop from above: 3 to 1 sets it off, while 1 to 1 or 0 to 1 does not.
    // Any count other than 1, including 0, ends it.
    if (filled == 1 && previousFilled > 1) {
        if (AudioEffect* sound = lowHealthSound.get()) sound->play();
        if (ImageColourAnimation* warning = lowHealthAnimation.get()) setObjectActive(*warning, true, true);
    } else if (filled != 1) {
        if (AudioEffect* sound = lowHealthSound.get(); sound && sound->isPlaying()) sound->stop();
        if (ImageColourAnimation* warning = lowHealthAnimation.get(); warning && isObjectActive(*warning)) {
            setObjectActive(*warning, false, false);
        }
    }
}

void UIHealthBar::refresh() {
    if (total < static_cast<int>(hearts.size())) {
        removeExtraHearts();
    } else {
        addMissingHearts();
    }
    checkLowHealth();
    // Hearts the stopped routine had not reached keep their old state; the new one compares each
    // heart with filled and so picks them up.
    if (fillAnimationRoutine) stopRoutine(*fillAnimationRoutine);
    fillAnimationRoutine.reset();
    if (!gameObject().activeInHierarchy()) {
        refreshInstantly();
        return;
    }
    const bool backward = filled < previousFilled;
    previousFilled = filled;
    fillAnimationRoutine = startRoutine(fillAnimation(backward));
}

engine::Routine UIHealthBar::fillAnimation(bool backward) {
    // A copy: hearts may be removed by a refresh that stops this routine, never while it runs.
    const std::vector<engine::Ref<UIHealthBarHeart>> row = hearts;
    const int count = static_cast<int>(row.size());
    for (int k = 0; k < count; ++k) {
        // Losses run from the right: with 5 hearts going from 4 full to 2, the visits are 4, 3, 2,
        // 1, 0, and hearts 3 and then 2 break.
        const int i = backward ? count - 1 - k : k;
        UIHealthBarHeart* heart = row[static_cast<size_t>(i)].get();
        if (!heart) continue;
        const bool full = i < filled;
        // Hearts that are already right are passed without a wait, so the interval falls only
        // after real changes.
        if (heart->isFilled() == full) continue;
        heart->setFilledAnimated(full);
        co_await Wait::seconds(kHeartInterval, ignoreTimeScale);
    }
    fillAnimationRoutine.reset();
}

}  // namespace game
