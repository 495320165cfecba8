/*
 * Tests the panel that lends health bars to enemies, and the bars themselves. A bar is taken with
 * getHealthBar, tied to an owner by setup and handed back with releaseHealthBar, after which it is
 * lent again before a new one is made. The fixture builds one panel in a combat world; the tests
 * follow which bar comes back, how many the panel keeps, and how a bar shows its fill and
 * description.
 */
#include "game/enemies/health_bars_panel_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/physics/damage_number_panel.h"
#include "game/ui/floating_ui.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;
using game::EnemyHealthBarUI;

class HealthBarsPanelUITest : public ::testing::Test {
protected:
    void SetUp() override { panel = combat.makePanel(); }

    // Setup with an owner is what makes a bar count as lent. After getHealthBar alone the same bar
    // is handed out again, as the end of the destroyed-bar test shows.
    EnemyHealthBarUI* lendTo(engine::GameObject* owner) {
        EnemyHealthBarUI* bar = panel->getHealthBar();
        if (bar) bar->setup(owner, 1, "", nullptr);
        return bar;
    }

    EnemyCombatWorld combat;
    game::HealthBarsPanelUI* panel = nullptr;
};

TEST_F(HealthBarsPanelUITest, IsTheSharedPanelForBarsAndDamageNumbers) {
    EXPECT_EQ(game::HealthBarsPanelUI::sharedPanel(), panel);
    EXPECT_EQ(game::DamageNumberPanel::shared(), panel);
    EXPECT_EQ(&panel->damageNumberParent(), &panel->transform());
}

TEST_F(HealthBarsPanelUITest, LendsFreeBarsFirstAndMakesNewOnesUnderThePanelOnlyWhenAllAreLent) {
    engine::GameObject* a = combat.marker("A", {0, 0, 0});
    engine::GameObject* b = combat.marker("B", {1, 0, 0});
    EnemyHealthBarUI* first = lendTo(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &panel->gameObject());
    EnemyHealthBarUI* second = lendTo(b);  // the only bar is lent: a new one
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(panel->healthBars.size(), 2u);

    // Releasing detaches the bar and parks it at (-1000, -1000), but it stays in healthBars, so
    // the count remains 2 when it is lent again.
    panel->releaseHealthBar(first);
    EXPECT_FALSE(first->isAttached());
    EXPECT_EQ(first->rectTransform->anchoredPosition(), engine::Vector2(-1000, -1000));
    EXPECT_EQ(panel->getHealthBar(), first);
    EXPECT_EQ(panel->healthBars.size(), 2u);
}

TEST_F(HealthBarsPanelUITest, NeverLendsABarThatWasDestroyed) {
    EnemyHealthBarUI* first = lendTo(combat.marker("A", {0, 0, 0}));
    panel->releaseHealthBar(first);
    // The bar is destroyed while free, so the panel still lists it and has to notice by itself
    // that it is dead.
    engine::destroy(&first->gameObject());  // someone else destroyed it
    EnemyHealthBarUI* next = panel->getHealthBar();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_TRUE(next->alive());
    // The dead bar was dropped and a new one added; had it been kept, the count would be 2.
    EXPECT_EQ(panel->healthBars.size(), 1u);
    combat.step();
    EXPECT_EQ(panel->getHealthBar(), next);
}

TEST_F(HealthBarsPanelUITest, WithoutATemplateNoBarIsLentAndTheFaultIsLoggedOnce) {
    panel->healthBarTemplate = nullptr;
    EXPECT_EQ(panel->getHealthBar(), nullptr);
    EXPECT_EQ(panel->getHealthBar(), nullptr);
    // Two failed requests leave one message, so a missing template does not fill the log when bars
    // are asked for again and again.
    EXPECT_EQ(combat.world.log().count("no health bar template: bars are not shown"), 1u);
}

TEST_F(HealthBarsPanelUITest, TheFillShrinksFromTheRightDownToATenth) {
    EnemyHealthBarUI* bar = lendTo(combat.marker("A", {0, 0, 0}));
    ASSERT_NE(bar, nullptr);
    // A height offset other than zero, so that overwriting it along with the right edge would
    // show.
    bar->fillRect->setOffsetMax({0, -2});
    struct Case {
        float filled;
        float right;
    };
    // The right edge follows -90 * (1 - filled): 0.25 gives -67.5, and 0 stops at -90. Going from
    // 0 back up to 0.25 shows that the offset is worked out from filled alone and does not build
    // up over calls.
    for (const Case c : {Case{1, 0}, Case{0.5f, -45}, Case{0, -90}, Case{0.25f, -67.5f}}) {
        bar->filled = c.filled;
        bar->updateFilled();
        EXPECT_NEAR(bar->fillRect->offsetMax().x, c.right, 1e-3f) << "filled " << c.filled;
        EXPECT_FLOAT_EQ(bar->fillRect->offsetMax().y, -2);  // the height is left alone
    }
}

TEST_F(HealthBarsPanelUITest, SetupShowsTheDescriptionOnlyWithATitleOrAnIcon) {
    EnemyHealthBarUI* bar = panel->getHealthBar();
    ASSERT_NE(bar, nullptr);
    engine::GameObject* owner = combat.marker("A", {0, 0, 0});
    bar->setup(owner, 2, "Warden", nullptr);
    EXPECT_TRUE(bar->descriptionObject->activeSelf());
    // The second argument of setup becomes the height of the bar above its owner.
    EXPECT_EQ(bar->floatingUI->offset, engine::Vector3(0, 2, 0));
    bar->setup(owner, 0, "", std::make_shared<engine::Sprite>());
    EXPECT_TRUE(bar->descriptionObject->activeSelf());
    // The same bar showed its description twice before, so setup must also hide it and not just
    // leave it as it was.
    bar->setup(owner, 0, "", nullptr);
    EXPECT_FALSE(bar->descriptionObject->activeSelf());
}

}  // namespace
