/*
 * Lends health bars to the health components and takes them back. A borrower calls showOn()
 * whenever its bar changes and giveBack() when done, keeping the bar in its own reference between
 * calls. Both find the pool through the shared reference that start() sets.
 */
#include "game/enemies/health_bars_panel_ui.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/enemies/enemy_health_bar_ui.h"

namespace game {

void HealthBarsPanelUI::declareFields(engine::Fields<HealthBarsPanelUI>& f) {
    f.field("healthBarTemplate", &HealthBarsPanelUI::healthBarTemplate).field("healthBars", &HealthBarsPanelUI::healthBars);
}

engine::Ref<HealthBarsPanelUI>& HealthBarsPanelUI::sharedRef() {
    static engine::Ref<HealthBarsPanelUI> panel;
    return panel;
}

HealthBarsPanelUI* HealthBarsPanelUI::sharedPanel() { return sharedRef().get(); }

void HealthBarsPanelUI::start() {
    sharedRef() = engine::Ref<HealthBarsPanelUI>(this);
    DamageNumberPanel::setShared(this);
}

EnemyHealthBarUI* HealthBarsPanelUI::getHealthBar() {
    // Must come before the search, which dereferences every entry.
    std::erase_if(healthBars, [](const engine::Ref<EnemyHealthBarUI>& bar) { return !bar; });
    for (const engine::Ref<EnemyHealthBarUI>& bar : healthBars) {
        // Being attached is the only mark of a lent bar, so a caller must attach the one it gets
        // before the next call, or the same bar is handed out again.
        if (!bar->isAttached()) return bar.get();
    }
    if (!healthBarTemplate) {
        if (!warnedNoTemplate_) engine::log::error("no health bar template: bars are not shown", &gameObject());
        warnedNoTemplate_ = true;
        return nullptr;
    }
    engine::GameObject* copy = engine::instantiate(*healthBarTemplate, gameObject().scene(), &transform());
    if (!copy) return nullptr;
    auto* bar = copy->getComponent<EnemyHealthBarUI>();
    if (!bar) {
        engine::log::error("the health bar template carries no EnemyHealthBarUI", &gameObject());
        engine::destroy(copy);
        return nullptr;
    }
    healthBars.emplace_back(bar);
    return bar;
}

void HealthBarsPanelUI::showOn(engine::Ref<EnemyHealthBarUI>& held, engine::GameObject& owner, const Borrowing& how,
                               float filled, bool visible) {
    // Hiding a bar that was never borrowed must not take one from the pool.
    if (!visible && !held) return;
    if (!held) {
        HealthBarsPanelUI* panel = sharedPanel();
        EnemyHealthBarUI* bar = panel ? panel->getHealthBar() : nullptr;
        if (!bar) return;
        // Runs only on borrowing, so a changed title, icon or offset has no effect while the bar
        // is held.
        bar->setup(&owner, how.offset, how.title, how.icon);
        held = bar;
    }
    EnemyHealthBarUI& bar = *held;
    bar.filled = filled;
    bar.updateFilled();
    bar.gameObject().setActive(visible);
}

void HealthBarsPanelUI::giveBack(engine::Ref<EnemyHealthBarUI>& held) {
    EnemyHealthBarUI* bar = held.get();
    // Forgotten first, so the borrower ends up empty even if the bar is already destroyed.
    held = nullptr;
    if (!bar) return;
    if (HealthBarsPanelUI* panel = sharedPanel()) {
        panel->releaseHealthBar(bar);
    } else {
        // With no panel left, the bar is still detached from its owner.
        bar->removeAttachment();
    }
}

void HealthBarsPanelUI::releaseHealthBar(EnemyHealthBarUI* bar) {
    if (bar && bar->alive()) bar->removeAttachment();
}

}  // namespace game
