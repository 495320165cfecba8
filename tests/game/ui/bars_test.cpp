// The small bars (energy, health), the big opponent's bar and the super power's charge on the bar.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/transform.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/physics/damageable.h"
#include "game/player/super_power.h"
#include "game/ui/big_ui_health_bar.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/health_bar_ui.h"
#include "game/ui/shaker.h"
#include "game/ui/super_power_charge_bar.h"
#include "tests/game/ui/hud_world.h"

namespace {

using hud_test::HudWorld;

// NaN is false in every ordered comparison, so a clamp can let it through depending on how it is
// written; the bars must show it as empty.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct FractionCase {
    float given;
    float shown;
};
// Shared by the energy and health bars: fractions are limited to 0 to 1, infinity counts as full
// and NaN as empty.
const FractionCase kFractions[] = {{0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {-0.5f, 0}, {kNaN, 0}, {kInfinity, 1}};

// The bar is 200 wide, so 0.25 gives a mask of 50. The fill keeps its 200 at every fraction: the
// mask cuts the picture off and does not squeeze it.
TEST(EnergyBarUITest, TheMaskIsAsWideAsTheFractionAndTheFillAsWideAsTheBar) {
    HudWorld hud;
    for (const FractionCase& c : kFractions) {
        hud.energy->setFilled(c.given);
        EXPECT_FLOAT_EQ(hud.energyMask->rect().width, 200 * c.shown) << c.given;
        EXPECT_FLOAT_EQ(hud.energy->fill->rect().width, 200) << c.given;
        EXPECT_FLOAT_EQ(hud.energy->shownFilled, c.shown);
    }
    hud.energy->setValue(3);
    EXPECT_EQ(hud.energy->valueLabel1->text(), "3");
}

TEST(EnergyBarUITest, TheExtraPartUsesTheSecondMaskAndMissingPartsAreSkipped) {
    HudWorld hud;
    // The fraction is remembered even though there is nothing to draw it on.
    hud.energy->setExtraFilled(0.5f);  // no second mask yet: nothing to do, nothing breaks
    EXPECT_FLOAT_EQ(hud.energy->shownExtraFilled, 0.5f);
    engine::GameObject* mask = hud.world.create("Extra", &hud.energy->gameObject());
    engine::RectTransform& rect = engine::RectTransform::of(*mask);
    // Both horizontal anchors sit on the left edge and the size starts at 0, so the width seen
    // below comes from the bar alone: 0.75 × 200 = 150.
    rect.setLayout({0, 0}, {0, 1}, {0, 0}, {0, 0});
    hud.energy->barMask2 = &rect;
    hud.energy->setExtraFilled(0.75f);
    EXPECT_FLOAT_EQ(rect.rect().width, 150);
    EXPECT_FLOAT_EQ(hud.energyMask->rect().width, 0) << "the first part is left alone";
}

// This bar has no mask; its fill is scaled along x. The y scale is checked after each case because
// it has to stay at 1.
TEST(HealthBarUITest, TheFillIsScaledAcrossToTheFraction) {
    HudWorld hud;
    engine::GameObject* fill = hud.world.create("Fill", &hud.canvas->gameObject());
    game::HealthBarUI* bar = fill->addComponent<game::HealthBarUI>();
    bar->fill = &engine::RectTransform::of(*fill);
    for (const FractionCase& c : kFractions) {
        bar->setFilled(c.given);
        EXPECT_FLOAT_EQ(fill->transform().localScale().x, c.shown) << c.given;
        EXPECT_FLOAT_EQ(fill->transform().localScale().y, 1);
    }
}

// Being a component lets it be added to the bar's object; being a Shaker lets the bar call it. It
// only counts, so a test can tell one shake from two.
struct CountingShaker : engine::Component, game::Shaker {
    int shakes = 0;
    void shake() override { ++shakes; }
};

// A 300-wide empty frame with padding 10, the fill and the light inside it, a red flash, a shake.
class BigUIHealthBarTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Engine& running = hud.world.engine();
        // The batch stays open until every reference of the bar is set, so that its components are
        // activated with their parts in place and not halfway through this setup.
        running.beginActivationBatch();
        opponent = hud.world.create("Boss")->addComponent<game::Damageable>();
        opponent->maxHealth = 1000;
        opponent->setHealth(1000);
        engine::GameObject* root = hud.world.create("Boss Bar", &hud.canvas->gameObject());
        bar = root->addComponent<game::BigUIHealthBar>();
        shaker = root->addComponent<CountingShaker>();
        engine::GameObject* empty = hud.world.create("Empty", root);
        // 300 wide less a padding of 10 on each side leaves 280 for a full fill.
        engine::RectTransform::of(*empty).setSizeDelta({300, 20});
        engine::GameObject* fill = hud.world.create("Fill", empty);
        engine::RectTransform::of(*fill).setLayout({0, 0}, {0, 1}, {10, 0}, {0, 0});
        engine::GameObject* light = hud.world.create("Light", empty);
        // The height of 3 is there to be kept: the bar may move the light along x only, and a test
        // checks that y is still 3.
        engine::RectTransform::of(*light).setLayout({0, 0.5f}, {0, 0.5f}, {0, 3}, {8, 8});
        light->addComponent<engine::CanvasGroup>();
        lightFade = light->addComponent<game::UIAlphaAnimation>();
        hud_test::linear(*lightFade, 0.1f);
        // Once the light has faded back its object is switched off, which is how the tests tell a
        // dark light from a lit one.
        lightFade->onBackCompletion = game::AnimationBehaviour::CompletionAction::disable;
        engine::GameObject* red = hud.world.create("Red", empty);
        red->addComponent<engine::CanvasGroup>();
        redFlash = red->addComponent<game::UIAlphaAnimation>();
        hud_test::linear(*redFlash, 0.2f);
        bar->empty = &engine::RectTransform::of(*empty);
        bar->fill = &engine::RectTransform::of(*fill);
        bar->light = &engine::RectTransform::of(*light);
        bar->lightFade = lightFade;
        bar->redFill = redFlash;
        bar->padding = 10;
        bar->rocket = opponent;
        bar->shake = static_cast<game::Shaker*>(shaker);
        running.endActivationBatch();
        hud.world.step();
    }

    HudWorld hud;
    game::Damageable* opponent = nullptr;
    game::BigUIHealthBar* bar = nullptr;
    CountingShaker* shaker = nullptr;
    game::UIAlphaAnimation* lightFade = nullptr;
    game::UIAlphaAnimation* redFlash = nullptr;
};

// The fill is the fraction of 280 and the light's x the fraction of the whole 300: at 0.5 that is
// 140 and 150, at 0.005 it is 1.4 and 1.5. The light is dark at both ends, and already at 0.005,
// just above empty. The cases share one bar, so the light also has to come on after being dark and
// go out again.
TEST_F(BigUIHealthBarTest, TheFillAndTheLightFollowTheFraction) {
    struct Case {
        float fraction;
        float fillWidth;
        float lightX;
        bool lit;
    };
    const Case cases[] = {{1, 280, 300, false}, {0.5f, 140, 150, true}, {0.005f, 1.4f, 1.5f, false},
                          {0, 0, 0, false},     {kNaN, 0, 0, false},    {2, 280, 300, false}};
    for (const Case& c : cases) {
        bar->setFilled(c.fraction);
        // Longer than the 0.1 given to the light's fade, so the fade is over and its object
        // switched off before the check.
        hud.world.runFor(0.2);
        EXPECT_NEAR(bar->fill->rect().width, c.fillWidth, 1e-3f) << c.fraction;
        EXPECT_NEAR(bar->light->anchoredPosition().x, c.lightX, 1e-3f) << c.fraction;
        EXPECT_FLOAT_EQ(bar->light->anchoredPosition().y, 3) << c.fraction;
        EXPECT_EQ(game::isObjectActive(*lightFade), c.lit) << c.fraction;
    }
}

// A hit of 250 leaves 750 of 1000, so the fraction is 0.75 and the fill 0.75 × 280 = 210. The
// second hit is larger than the health left, and the bar's own object is then inactive.
TEST_F(BigUIHealthBarTest, HitsShowTheHealthLeftFlashAndShakeAndDeathHidesTheBar) {
    EXPECT_FLOAT_EQ(bar->filled, 1);
    opponent->takeDamage(250);
    EXPECT_FLOAT_EQ(bar->filled, 0.75f);
    EXPECT_NEAR(bar->fill->rect().width, 210, 1e-3f);
    // No frame is run between the hit and these checks: the bar must react inside the takeDamage
    // call.
    EXPECT_TRUE(redFlash->isAnimating());
    EXPECT_TRUE(redFlash->isPlayingBack()) << "the flash fades";
    EXPECT_EQ(shaker->shakes, 1);
    hud.world.runFor(0.1);
    opponent->takeDamage(2000);
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

// Dividing by a maximum of 0 would give infinity or NaN, and infinity limited to 1 would look like
// a full bar. Such an opponent has to show an empty one.
TEST_F(BigUIHealthBarTest, AnOpponentWithoutMaxHealthShowsAnEmptyBar) {
    opponent->maxHealth = 0;
    opponent->setHealth(50);
    opponent->takeDamage(10);
    EXPECT_FLOAT_EQ(bar->filled, 0);
    EXPECT_FLOAT_EQ(bar->fill->rect().width, 0);
}

TEST(SuperPowerChargeBarTest, TheBarShowsTheChargeOverItsMostAndTheLevel) {
    struct Case {
        float charge, maxCharge;
        float shown;
    };
    // A maximum of 0 or less gives 0 whatever the charge: 500 over 0 must not end up as a full
    // bar.
    const Case cases[] = {{0, 10000, 0}, {2500, 10000, 0.25f}, {10000, 10000, 1}, {500, 0, 0}, {500, -10, 0}, {kNaN, 100, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(game::SuperPowerChargeBar::chargeFraction(c.charge, c.maxCharge), c.shown);

    HudWorld hud;
    engine::Engine& running = hud.world.engine();
    running.beginActivationBatch();
    game::SuperPower* power = hud.world.create("Boy")->addComponent<game::SuperPower>();
    // The link is added to the energy bar's own object and neither of its references is set here;
    // it has to find both by itself. The batch makes sure that the power exists before the link is
    // activated.
    auto* link = hud.energy->gameObject().addComponent<game::SuperPowerChargeBar>();
    running.endActivationBatch();
    hud.world.step();
    EXPECT_EQ(link->superPower.get(), power) << "found in the scene";
    EXPECT_EQ(link->energyBar.get(), hud.energy) << "found on its object";
    // Half of whatever the maximum is, so the test does not depend on the default: 0.5 of the
    // 200-wide bar makes a mask of 100. The bar is checked after another frame, not straight after
    // the charge is set.
    power->setCharge(power->maxCharge / 2);
    hud.world.step();
    EXPECT_FLOAT_EQ(hud.energy->shownFilled, 0.5f);
    EXPECT_FLOAT_EQ(hud.energyMask->rect().width, 100);
    // The number beside the bar is the power's level, not its charge.
    EXPECT_EQ(hud.energy->shownValue, power->powerLevel);
    EXPECT_EQ(hud.energy->valueLabel1->text(), std::to_string(power->powerLevel));
}

}  // namespace
