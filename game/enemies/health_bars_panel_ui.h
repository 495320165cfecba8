#pragma once
// HealthBarsPanelUI: the pool of health bars on the heads-up display. The panel that starts last
// is the shared one (sharedPanel); it also holds the damage numbers of hits.
//
// getHealthBar() lends the first bar of the list that follows nothing, and makes a new one from
// the template, under the panel, when every bar is lent. releaseHealthBar() takes a bar back: it
// stops following and is parked off the canvas. The pool never destroys a bar; a bar destroyed
// by someone else leaves the list before the next lending, so a dead bar is never lent.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damage_number_panel.h"

namespace engine {
class Template;
struct Sprite;
}  // namespace engine

namespace game {

class EnemyHealthBarUI;

class HealthBarsPanelUI : public engine::Component, public DamageNumberPanel {
public:
    // Settings (level data).
    const engine::Template* healthBarTemplate = nullptr;  // its root carries an EnemyHealthBarUI
    std::vector<engine::Ref<EnemyHealthBarUI>> healthBars;

    // The shared panel, or none (also once it has been destroyed).
    static HealthBarsPanelUI* sharedPanel();

    // A bar that follows nothing, or none when none is free and no new one can be made (logged).
    EnemyHealthBarUI* getHealthBar();
    void releaseHealthBar(EnemyHealthBarUI* bar);

    engine::Transform& damageNumberParent() override { return transform(); }

    // What the health components do with the bar they borrow: `held` is the borrower's reference.
    // showOn borrows one when `visible` and none is held yet (from the shared panel: nothing without
    // one), floats it over `owner`, fills it and shows or hides it. giveBack returns a held bar and
    // forgets it.
    struct Borrowing {
        float offset = 0;
        std::string title;
        std::shared_ptr<const engine::Sprite> icon;
    };
    static void showOn(engine::Ref<EnemyHealthBarUI>& held, engine::GameObject& owner, const Borrowing& how,
                       float filled, bool visible);
    static void giveBack(engine::Ref<EnemyHealthBarUI>& held);

    void start() override;

    static void declareFields(engine::Fields<HealthBarsPanelUI>& f);

private:
    static engine::Ref<HealthBarsPanelUI>& sharedRef();

    bool warnedNoTemplate_ = false;
};

}  // namespace game
