#include "game/ui/ui_health_bar.h"

#include <gtest/gtest.h>

#include "engine/backends/null/null_audio.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "tests/game/ui/hud_world.h"

namespace {

using hud_test::HudWorld;

// Counts the low-health warnings the device was told to play.
int warningsPlayed(HudWorld& hud) {
    int played = 0;
    for (const auto& event : hud.world.audio().events(engine::NullAudio::EventType::Play)) played += event.clip == "low health";
    return played;
}

TEST(UIHealthBarTest, StartsWithTheTemplateHiddenAndThreeFullHearts) {
    HudWorld hud;
    EXPECT_FALSE(hud.heartTemplate->gameObject().activeSelf());
    EXPECT_EQ(hud.heartStates(), "111");
    EXPECT_EQ(hud.heartPictures(), "FFF");
    for (const auto& heart : hud.hearts->hearts) {
        EXPECT_EQ(heart->transform().parent(), &hud.heartStack->transform());
        EXPECT_TRUE(heart->gameObject().activeSelf());
    }
}

// The boy at 300 of 300 is hit to 200, then to 100 (the warning plays once), then picks up a heart.
TEST(UIHealthBarTest, HitsBreakHeartsFromTheRightAndTheLastHeartWarnsOnce) {
    HudWorld hud;
    hud.hearts->show(3, 2);
    EXPECT_EQ(hud.heartStates(), "110");
    EXPECT_EQ(hud.heartPictures(), "FFE") << "a breaking heart shows the empty sprite under its fade";
    EXPECT_TRUE(hud.hearts->hearts[2]->heartBreakAnimation->gameObject().activeSelf());
    EXPECT_EQ(warningsPlayed(hud), 0);
    EXPECT_FALSE(hud.lowHealthGlow->gameObject().activeSelf());

    hud.world.runFor(0.5);
    hud.hearts->show(3, 1);
    EXPECT_EQ(hud.heartStates(), "100");
    hud.world.step();  // the device hears of sounds once a frame
    EXPECT_EQ(warningsPlayed(hud), 1);
    EXPECT_TRUE(hud.lowHealthSound->isPlaying());
    EXPECT_TRUE(hud.lowHealthGlow->gameObject().activeSelf());

    // Staying at one heart (a refresh without a change) warns no more.
    hud.world.runFor(0.2);
    hud.hearts->show(3, 1);
    hud.world.step();
    EXPECT_EQ(warningsPlayed(hud), 1);

    hud.hearts->show(3, 2);
    EXPECT_FALSE(hud.lowHealthSound->isPlaying());
    EXPECT_FALSE(hud.lowHealthGlow->gameObject().activeSelf());
    EXPECT_EQ(hud.heartPictures(), "FEE") << "a regained heart shows full only after its fade";
    hud.world.runFor(HudWorld::kFadeTime + 0.1);
    EXPECT_EQ(hud.heartStates(), "110");
    EXPECT_EQ(hud.heartPictures(), "FFE");
}

// Losing two hearts at once breaks the right one first and the next 0.1 s later; gaining runs
// from the left.
TEST(UIHealthBarTest, ARefillStepsHeartByHeartAPartOnTheRealClock) {
    HudWorld hud;
    hud.hearts->show(5, 5);
    hud.world.runFor(1.0);
    engine::setTimeScale(0);  // the row keeps going while the game stands still
    hud.hearts->show(5, 2);
    EXPECT_EQ(hud.heartStates(), "11110");
    hud.world.runFor(0.05);
    EXPECT_EQ(hud.heartStates(), "11110");
    hud.world.runFor(0.07);
    EXPECT_EQ(hud.heartStates(), "11100");
    hud.world.runFor(0.1);
    EXPECT_EQ(hud.heartStates(), "11000");

    hud.hearts->show(5, 4);
    EXPECT_EQ(hud.heartStates(), "11100");
    hud.world.runFor(0.12);
    EXPECT_EQ(hud.heartStates(), "11110");
    engine::setTimeScale(1);
}

TEST(UIHealthBarTest, AHiddenRowTakesTheNewHeartsAtOnce) {
    HudWorld hud;
    hud.hearts->gameObject().setActive(false);
    hud.hearts->show(4, 1);
    EXPECT_EQ(hud.heartStates(), "1000");
    EXPECT_EQ(hud.heartPictures(), "FEEE");
    EXPECT_EQ(hud.hearts->previousFilled, 1);
}

TEST(UIHealthBarTest, TheRowGrowsAndShrinksWithTheTotalAndSpacesSixOrMoreHeartsTightly) {
    struct Case {
        int total;
        size_t hearts;
        float spacing;
    };
    const Case cases[] = {{5, 5, 5}, {6, 6, 0}, {10, 10, 0}, {2, 2, 5}, {0, 0, 5}, {-3, 0, 5}, {3, 3, 5}};
    HudWorld hud;
    for (const Case& c : cases) {
        hud.hearts->show(c.total, c.total);
        hud.world.step();
        EXPECT_EQ(hud.hearts->hearts.size(), c.hearts) << "total " << c.total;
        EXPECT_EQ(hud.heartStack->spacing(), c.spacing) << "total " << c.total;
    }
    // Removed hearts are gone from the scene, not only from the list.
    hud.world.step();
    EXPECT_EQ(hud.heartStack->transform().childCount(), 4u);  // the template and three hearts
}

// The row's layout group is switched off (it would lay out every frame): the bar lays it out.
TEST(UIHealthBarTest, NewHeartsAreLaidOutInARowByTheBar) {
    HudWorld hud;
    hud.hearts->show(7, 7);
    ASSERT_EQ(hud.hearts->hearts.size(), 7u);
    for (size_t i = 1; i < hud.hearts->hearts.size(); ++i) {
        const float left = hud.hearts->hearts[i - 1]->transform().localPosition().x;
        const float right = hud.hearts->hearts[i]->transform().localPosition().x;
        EXPECT_FLOAT_EQ(right - left, 36) << "hearts " << i - 1 << " and " << i << " (spacing 0 from six on)";
    }
    hud.hearts->show(3, 3);
    const float left = hud.hearts->hearts[0]->transform().localPosition().x;
    EXPECT_FLOAT_EQ(hud.hearts->hearts[1]->transform().localPosition().x - left, 41) << "spacing 5 again";
}

TEST(UIHealthBarTest, FilledBeyondTheTotalFillsEveryHeartAndNegativeFillsNone) {
    HudWorld hud;
    hud.hearts->show(3, 7);
    hud.world.runFor(0.5);
    EXPECT_EQ(hud.heartStates(), "111");
    hud.hearts->show(3, -2);
    hud.world.runFor(0.5);
    EXPECT_EQ(hud.heartStates(), "000");
    EXPECT_EQ(hud.heartPictures(), "EEE");
}

TEST(UIHealthBarHeartTest, AnimatedChangesPlayTheirFadeAndSameStateChangesNothing) {
    HudWorld hud;
    game::UIHealthBarHeart& heart = *hud.hearts->hearts[0];
    heart.setFilledAnimated(true);  // already full
    EXPECT_FALSE(heart.animationRoutine.has_value());
    EXPECT_FALSE(heart.heartBreakAnimation->gameObject().activeSelf());

    heart.setFilledAnimated(false);
    EXPECT_FALSE(heart.isFilled());
    EXPECT_TRUE(heart.heartBreakAnimation->gameObject().activeSelf());
    EXPECT_FALSE(heart.heartRegainAnimation->gameObject().activeSelf());
    // Changing its mind half way stops the break and regains.
    hud.world.runFor(HudWorld::kFadeTime / 2);
    heart.setFilledAnimated(true);
    EXPECT_FALSE(heart.heartBreakAnimation->gameObject().activeSelf());
    EXPECT_TRUE(heart.heartRegainAnimation->gameObject().activeSelf());
    EXPECT_EQ(heart.image->sprite(), hud.heartEmpty.get());
    hud.world.runFor(HudWorld::kFadeTime + 0.05);
    EXPECT_EQ(heart.image->sprite(), hud.heartFull.get());
    EXPECT_FALSE(heart.animationRoutine.has_value());
}

}  // namespace
