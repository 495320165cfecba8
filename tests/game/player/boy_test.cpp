#include "game/player/boy.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/player/death_screen_ui.h"
#include "game/player/player_state.h"
#include "player_fakes.h"
#include "tests/support/test_world.h"

using namespace player_test;
using game::Boy;

namespace {

struct BoyWorld {
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Boy");
    FakeBody* body = object->addComponent<FakeBody>();
    FakeHealth* health = object->addComponent<FakeHealth>();
    FakeControl* swipe = object->addComponent<FakeControl>();
    FakeControl* press = object->addComponent<FakeControl>();
    FakeCharge* charge = object->addComponent<FakeCharge>();
    FakeLevel* level = object->addComponent<FakeLevel>();
    Boy* boy = nullptr;

    BoyWorld() {
        object->transform().setPosition({0, 5, 0});
        boy = object->addComponent<Boy>();
        boy->levitating = body;
        boy->health = health;
        boy->movement = swipe;
        boy->pressMovement = press;
        boy->chargeAttack = charge;
        boy->levelManager = level;
        world.step();
    }
};

TEST(BoyTokens, ControlsComeBackOnlyWhenEveryTokenIsReturned) {
    BoyWorld w;
    const int32_t first = w.boy->disableMovement(w.swipe);
    const int32_t second = w.boy->disableMovement(w.press);
    EXPECT_GE(first, 1);
    EXPECT_LE(second, 2147483646);
    EXPECT_FALSE(w.swipe->enabled());
    EXPECT_FALSE(w.charge->allowed);
    EXPECT_EQ(w.body->speed, 0);
    EXPECT_EQ(w.body->angle, 30);  // heading kept

    w.boy->enableMovement(first);
    EXPECT_FALSE(w.swipe->enabled());
    w.boy->enableMovement(second);
    EXPECT_TRUE(w.swipe->enabled());
    EXPECT_TRUE(w.charge->allowed);
}

TEST(BoyTokens, ReturningATokenTwiceLogsTheErrorAndTheListing) {
    BoyWorld w;
    const int32_t held = w.boy->disableMovement(w.press);
    const int32_t returned = w.boy->disableMovement(w.swipe);
    w.boy->enableMovement(returned);
    w.world.log().clear();
    w.boy->enableMovement(returned);

    const auto& lines = w.world.log().messages();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Enabling movement with unregistered token " + std::to_string(returned));
    EXPECT_EQ(lines[1].text, "Boy movement disable tokens: 1");
    EXPECT_EQ(lines[2].text, "0) Token: " + std::to_string(held) + ", Owner: Boy");
    EXPECT_EQ(lines[2].context, "Boy");
    EXPECT_EQ(w.boy->disableMovementTokens.size(), 1u);
    EXPECT_FALSE(w.swipe->enabled());
}

TEST(BoyTokens, SetMovementDisabledKeepsOneTokenPerCaller) {
    BoyWorld w;
    std::optional<int32_t> token;
    w.boy->setMovementDisabled(true, token, w.press);
    w.boy->setMovementDisabled(true, token, w.press);
    EXPECT_EQ(w.boy->disableMovementTokens.size(), 1u);
    w.boy->setMovementDisabled(false, token, w.press);
    EXPECT_FALSE(token.has_value());
    EXPECT_TRUE(w.boy->disableMovementTokens.empty());
    w.world.log().clear();
    w.boy->setMovementDisabled(false, token, w.press);
    EXPECT_TRUE(w.world.log().messages().empty());
}

TEST(BoyDamage, FlashColourHitEffectAndPushbackFollowTheHit) {
    struct Case {
        float amount;
        float force;
        bool white;
        size_t forces;
    };
    for (const Case& c : {Case{0, 0, true, 0}, Case{0.005f, 1, true, 0}, Case{0.01f, 30, false, 1}, Case{50, 50, false, 1}}) {
        BoyWorld w;
        auto white = std::make_shared<engine::Material>();
        auto red = std::make_shared<engine::Material>();
        w.boy->whiteFlashMaterial = white;
        w.boy->redFlashMaterial = red;
        auto* flash = w.object->addComponent<game::WhiteFlash>();
        w.boy->damageFlashes = {flash};
        w.health->takeDamage(c.amount, game::HitPushback{{0, 5, -2}, c.force}, nullptr);
        EXPECT_EQ(flash->whiteMaterial, c.white ? white : red) << c.amount;
        ASSERT_EQ(w.body->forces.size(), c.forces) << c.force;
        if (c.forces) {
            // Away from the origin, flat, scaled by the force.
            const engine::Vector3 expected = engine::Vector3(0, 0, 1) * c.force;
            EXPECT_NEAR(w.body->forces[0].z, expected.z, 1e-4);
            EXPECT_EQ(w.body->forces[0].y, 0);
        }
        EXPECT_EQ(w.level->bar.filled, static_cast<int>(w.health->current / 100));
    }
}

TEST(BoyDamage, PushbackKeepsTheHorizontalPartWithoutRenormalising) {
    BoyWorld w;
    w.boy->pushback(w.object->transform().position() - engine::Vector3(3, 4, 0), 10);
    ASSERT_EQ(w.body->forces.size(), 1u);
    EXPECT_NEAR(w.body->forces[0].x, 6, 1e-4);  // 0.6 of the unit vector, times 10
    EXPECT_EQ(w.body->forces[0].y, 0);
}

TEST(BoyFall, WithoutACheckpointTheBoyReturnsToTheStartAfterOneHeart) {
    BoyWorld w;
    w.object->transform().setPosition({3, -95.5f, 0});
    w.world.step();
    EXPECT_EQ(w.health->current, 200);
    EXPECT_EQ(w.object->transform().position(), engine::Vector3(0, 5, 0));
    w.world.step(3);
    EXPECT_EQ(w.health->current, 200);  // no more hits once he is back
}

TEST(BoyFall, WithACheckpointTheBoyGoesThere) {
    BoyWorld w;
    w.level->checkpoint = engine::Vector3(7, 1, 7);
    w.object->transform().setPosition({0, -200, 0});
    w.world.step();
    EXPECT_EQ(w.health->current, 200);
    EXPECT_EQ(w.object->transform().position(), engine::Vector3(7, 1, 7));
}

TEST(BoyGuards, AnInvalidPositionIsReportedOncePerChange) {
    BoyWorld w;
    w.object->transform().setPosition({1.25f, 5, std::nanf("")});
    w.world.step(3);
    EXPECT_EQ(w.world.analytics().count(engine::CapturingAnalytics::Kind::Error, "Player NaN position (previous: (0.0, 5.0, 0.0))"), 1u);
}

TEST(BoyInstance, IsLookedUpAgainOnceTheCachedBoyIsGone) {
    BoyWorld w;
    EXPECT_EQ(Boy::instance(), w.boy);
    engine::destroy(w.object);
    EXPECT_EQ(Boy::instance(), nullptr);
    auto* other = w.world.create("Other")->addComponent<Boy>();
    EXPECT_EQ(Boy::instance(), other);
}

TEST(BoyPushbackAnimation, KnockBackSwitchesSwipeInputOffAndOn) {
    BoyWorld w;
    w.boy->onAnimationEvent(game::PlayerAnimation::AnimationEvent::pushbackStart);
    EXPECT_FALSE(w.swipe->inputEnabled);
    w.boy->onAnimationEvent(game::PlayerAnimation::AnimationEvent::pushbackEnd);
    EXPECT_TRUE(w.swipe->inputEnabled);
}

struct DeathWorld : BoyWorld {
    engine::GameObject* screenObject = world.create("DeathScreen");
    engine::Button* button = nullptr;
    game::DeathScreenUI* screen = nullptr;

    DeathWorld() {
        world.engine().beginActivationBatch();
        button = world.create("Revive", screenObject)->addComponent<engine::Button>();
        screen = screenObject->addComponent<game::DeathScreenUI>();
        screen->reviveButton = button;
        world.engine().endActivationBatch();
        screenObject->setActive(false);
        level->screen = screen;
        // The boy registers his press action when he starts.
        engine::destroy(boy);
        boy = object->addComponent<Boy>();
        boy->levitating = body;
        boy->health = health;
        boy->movement = swipe;
        boy->pressMovement = press;
        boy->chargeAttack = charge;
        boy->levelManager = level;
        health->listeners.clear();
        world.step();
    }
};

TEST(BoyDeath, FreezesWaitsForTheRealTimeReviveAndRefillsHearts) {
    DeathWorld w;
    w.health->maximum = 350;
    w.health->takeDamage(300, game::HitPushback::zero(), nullptr);
    EXPECT_EQ(w.world.time().timeScale, 0);
    EXPECT_FALSE(w.boy->enabled());
    EXPECT_FALSE(w.swipe->enabled());
    EXPECT_TRUE(w.screenObject->activeSelf());
    EXPECT_EQ(w.boy->totalDeaths, 1);
    EXPECT_NE(w.world.analytics().findDesign("Player:Death:Forest"), nullptr);

    w.world.runFor(3.9);
    EXPECT_FALSE(w.button->click());  // not yet: 4 s of real time while the world is frozen
    w.world.runFor(0.2);
    w.level->checkpoint = engine::Vector3(9, 0, 9);
    EXPECT_TRUE(w.button->click());
    EXPECT_FALSE(w.button->interactable());
    w.world.step(3);

    EXPECT_EQ(w.world.time().timeScale, 1);
    EXPECT_TRUE(w.boy->enabled());
    EXPECT_TRUE(w.swipe->enabled());
    EXPECT_FALSE(w.boy->revived);
    EXPECT_EQ(w.object->transform().position(), engine::Vector3(9, 0, 9));
    EXPECT_EQ(w.health->current, 400);  // four passes for a started fourth heart
}

TEST(BoyDeath, ReviveLeavesControlsOffWhileATokenIsHeld) {
    DeathWorld w;
    w.boy->disableMovement(w.press);  // a stun that began before death
    w.health->takeDamage(1000, game::HitPushback::zero(), nullptr);
    w.world.runFor(4.1);
    ASSERT_TRUE(w.button->click());
    w.world.step(3);
    EXPECT_EQ(w.world.time().timeScale, 1);
    EXPECT_TRUE(w.boy->enabled());
    EXPECT_FALSE(w.swipe->enabled());
}

TEST(BoyDeath, WithoutReviveTheBoyStaysFrozen) {
    DeathWorld w;
    w.boy->canBeRevived = false;
    w.health->takeDamage(1000, game::HitPushback::zero(), nullptr);
    w.world.runFor(5);
    EXPECT_EQ(w.world.time().timeScale, 0);
    EXPECT_FALSE(w.screenObject->activeSelf());
}

TEST(PlayerStateAggro, CombatModeFollowsTheTokens) {
    BoyWorld w;
    auto* state = w.object->addComponent<game::PlayerState>();
    w.world.step();
    const int32_t a = state->addAggro();
    const int32_t b = state->addAggro();
    w.world.step();
    EXPECT_TRUE(state->inCombatMode());
    state->endAggro(a);
    state->endAggro(12345);  // unknown: ignored
    w.world.step();
    EXPECT_TRUE(state->inCombatMode());
    EXPECT_EQ(state->getAggroTokens(), std::vector<int32_t>{b});
    state->endAggro(b);
    w.world.step();
    EXPECT_FALSE(state->inCombatMode());
}

TEST(PlayerStateSword, DisplayFollowsHasSword) {
    BoyWorld w;
    auto* sword = w.world.create("Sword");
    auto* sheathed = w.world.create("Sheathed");
    auto* targeting = w.object->addComponent<FakeControl>();
    w.boy->targeting = targeting;
    auto* state = w.object->addComponent<game::PlayerState>();
    state->swordObject = sword;
    state->sheathedSwordObject = sheathed;
    w.world.step();
    EXPECT_FALSE(sheathed->activeSelf());
    state->setHasSword(false);
    EXPECT_FALSE(sword->activeSelf());
    EXPECT_FALSE(targeting->enabled());
    EXPECT_FALSE(w.charge->allowed);
    state->setHasSword(true);
    EXPECT_TRUE(sword->activeSelf());
    EXPECT_TRUE(w.charge->allowed);
}

}  // namespace
