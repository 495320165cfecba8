/*
 * Checks when an enemy takes and loses aggro on the boy, and what it must hand back when it stops.
 * The fixture tests move the boy, run a frame and then read the aggro flags, the movement's target
 * and a listener's counts. The parameterized test puts two enemies on the boy, so that both tokens
 * lie in the shared game state, releases one, and then ends the other's fight in a different way
 * per case. A change shows only after a step, so each move or call is followed by one before its
 * effect is checked.
 */
#include "game/enemies/enemy_aggro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator_hash.h"
#include "game/audio/music_controller.h"
#include "game/enemies/enemy_health.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using engine::Vector3;
using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;
using game::EnemyAggro;

// Counts the reports, so a test can tell a repeated or missing one from a correct one.
struct Listener : engine::Component, EnemyAggro::Callback {
    int got = 0;
    int lost = 0;
    void onGotAggro(EnemyAggro&) override { ++got; }
    void onLostAggro(EnemyAggro&) override { ++lost; }
};

// One enemy at the origin of its own patch (it does not walk: its steering is off, so only the
// boy's moves change distances), with aggro and a listener.
class EnemyAggroTest : public ::testing::Test {
protected:
    // The boy starts 30 units away, outside the radius of 10, so each test begins without aggro
    // and with both counts at zero. The listener is registered before the first step so that it
    // misses nothing.
    void SetUp() override {
        parts = combat.spawn({0, 0, 0});
        parts.movement->enableDefaultBehavior = false;
        aggro = combat.addAggro(parts);
        listener = combat.world.create("Listener")->addComponent<Listener>();
        aggro->registerCallback(listener);
        combat.placeBoy({0, Y, 30});
        combat.step();
    }

    // The boy at (0, y, z) relative to the enemy's height, one frame later.
    void boyAt(float z, float dy = 0) {
        combat.placeBoy({0, Y + dy, z});
        combat.step();
    }

    // The boy is placed at this height by default, so dy = 0 leaves only the distance along z.
    static constexpr float Y = enemy_tests::EnemyWorld::kHover;
    EnemyCombatWorld combat;
    EnemyParts parts;
    EnemyAggro* aggro = nullptr;
    Listener* listener = nullptr;
};

// The moves run in sequence on one enemy, and the order matters: 12 units away gives no aggro when
// coming from outside, while 14.9 keeps the aggro taken at 9.9.
TEST_F(EnemyAggroTest, AggroIsTakenWithinTheRadiusAndKeptUpToOneAndAHalfTimesIt) {
    struct Move {
        float z;
        float dy;
        bool aggro;
    };
    // Radius 10: noticed below 10, kept below 15, lost at 6 units of height or more.
    const Move moves[] = {{12, 0, false}, {9.9f, 0, true}, {14.9f, 0, true}, {15.1f, 0, false},
                          {12, 0, false}, {9, 0, true},    {9, 5.9f, true},  {9, 6, false},
                          {9, -6, false}, {8, -5, true}};  // the distance is measured in 3D
    // With dy 5.9 at z 9 the distance is about 10.8: too far to notice the boy, near enough to
    // keep him. With dy 6 it is still under 15, so the height limit alone ends the aggro. At z 8
    // and dy -5 it is about 9.4, which is inside the radius again.
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << "z " << move.z << " dy " << move.dy);
        boyAt(move.z, move.dy);
        EXPECT_EQ(aggro->hasAggro(), move.aggro);
        EXPECT_EQ(aggro->hasStrongAggro, move.aggro);
        EXPECT_EQ(parts.movement->following.get(), move.aggro ? combat.boyObject : nullptr);
    }
    // Gains come at 9.9, at 9 and at the last move; losses at 15.1 and at height 6. Frames that
    // change nothing report nothing.
    EXPECT_EQ(listener->got, 3);
    EXPECT_EQ(listener->lost, 2);
}

TEST_F(EnemyAggroTest, CalledToAggroTheEnemyChasesTheBoyAnywhereWithoutTellingListeners) {
    aggro->callToAggro();
    // About 82 units away and 20 up, so both the radius and the height limit would refuse him
    // without the call.
    boyAt(80, 20);
    EXPECT_TRUE(aggro->hasAggro());
    EXPECT_FALSE(aggro->hasStrongAggro);
    EXPECT_EQ(parts.movement->following.get(), combat.boyObject);
    // Zero means that no token is held; a called enemy takes one just as one that noticed the boy
    // does.
    EXPECT_NE(aggro->getPlayerAggroToken(), 0);
    EXPECT_EQ(listener->got, 0);

    aggro->cancelCallToAggro();
    aggro->cancelCallToAggro();  // one too many is not a debt against the next call
    combat.step();
    EXPECT_FALSE(aggro->hasAggro());
    EXPECT_EQ(aggro->getPlayerAggroToken(), 0);
    // If the extra cancel had pushed a count to -1, this call would only bring it back to 0 and
    // the enemy would stay idle.
    aggro->callToAggro();
    combat.step();
    EXPECT_TRUE(aggro->hasAggro());
}

TEST_F(EnemyAggroTest, IgnoringLostAggroListenersHearTheGainOnly) {
    aggro->ignoreLostAggro = true;
    boyAt(5);
    // The aggro does end at 40, as the second gain shows; only the report of it is held back.
    boyAt(40);
    boyAt(5);
    EXPECT_EQ(listener->got, 2);
    EXPECT_EQ(listener->lost, 0);
}

TEST_F(EnemyAggroTest, TheFirstFrameOfAggroSurprisesTheEnemyOnce) {
    const int32_t surprised = engine::Animator::stringToHash("Surprised");
    boyAt(5);
    EXPECT_TRUE(parts.animator->isTriggerSet(surprised));
    // Cleared by hand, so that a second surprise in the next frame would show up as a newly set
    // trigger.
    parts.animator->resetTrigger(surprised);
    boyAt(6);
    EXPECT_FALSE(parts.animator->isTriggerSet(surprised));
}

TEST_F(EnemyAggroTest, StopsTakenInTheSurprisedAndAttackStatesAreGivenBackWhenSwitchedOff) {
    boyAt(5);
    parts.animation->sendAnimationState(true, parts.animation->surprisedState.value);
    parts.animation->sendAnimationState(true, parts.animation->attackState.value);
    // Entering the two states takes one movement stop and one rotation stop in total.
    EXPECT_EQ(parts.movement->inhibitMovement, 1);
    EXPECT_EQ(parts.movement->inhibitRotation, 1);

    aggro->setEnabled(false);  // a path walks the enemy away mid-surprise
    EXPECT_EQ(parts.movement->inhibitMovement, 0);
    EXPECT_EQ(parts.movement->inhibitRotation, 0);
    EXPECT_EQ(listener->lost, 1);
    // The leaves that come afterwards are not its business any more.
    parts.animation->sendAnimationState(false, parts.animation->surprisedState.value);
    // The count now belongs to another owner: a late leave that was still subtracted would bring
    // it to 0 and let the enemy walk.
    parts.movement->addInhibitMovement();  // someone else's stop
    parts.animation->sendAnimationState(false, parts.animation->surprisedState.value);
    EXPECT_EQ(parts.movement->inhibitMovement, 1);

    aggro->setEnabled(true);
    combat.step();
    EXPECT_EQ(listener->got, 2);  // reported afresh
    parts.animation->sendAnimationState(true, parts.animation->surprisedState.value);
    parts.animation->sendAnimationState(false, parts.animation->surprisedState.value);
    parts.animation->sendAnimationState(false, parts.animation->surprisedState.value);  // a stray leave
    EXPECT_EQ(parts.movement->inhibitMovement, 1);
}

// Every way an enemy stops fighting gives the boy's token back, and the combat music ends with
// the last one.
struct WayOut {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::function<void(EnemyCombatWorld&, EnemyParts&, EnemyAggro&)> act;
};

class AggroTokenWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(AggroTokenWayOut, ReturnsTheTokenAndEndsTheCombatMusic) {
    EnemyCombatWorld combat;
    engine::GameObject* musicObject = combat.world.create("Music");
    // The SceneChange case loads another scene, and the music is still read after that.
    musicObject->markSurvivesSceneLoad();
    auto* music = musicObject->addComponent<game::MusicController>();
    combat.state->musicController = music;
    EnemyParts parts = combat.spawn({0, 0, 0});
    parts.movement->enableDefaultBehavior = false;
    combat.addHealth(parts, 100);
    EnemyAggro* aggro = combat.addAggro(parts);
    // The second enemy is 8 units from the boy and the first 5, so both notice him and two tokens
    // are out.
    EnemyParts other = combat.spawn({0, 0, -3}, "Other");
    other.movement->enableDefaultBehavior = false;
    EnemyAggro* otherAggro = combat.addAggro(other);
    combat.placeBoy({0, EnemyCombatWorld::kHover, 5});
    combat.step(2);
    ASSERT_NE(aggro->getPlayerAggroToken(), 0);
    ASSERT_EQ(combat.state->aggroTokens.size(), 2u);
    EXPECT_TRUE(combat.state->inCombatMode());
    EXPECT_TRUE(music->inCombat);

    // One token is left after this, and the music must play on: combat ends with the last token,
    // not with the first one returned.
    otherAggro->aggroable = false;  // the other one walks off first
    combat.step(2);
    ASSERT_EQ(combat.state->aggroTokens.size(), 1u);
    EXPECT_TRUE(music->inCombat);

    // Some cases destroy the enemy, so from here on only the shared state and the music are read.
    GetParam().act(combat, parts, *aggro);
    combat.step(2);
    EXPECT_TRUE(combat.state->aggroTokens.empty());
    EXPECT_FALSE(combat.state->inCombatMode());
    EXPECT_FALSE(music->inCombat);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, AggroTokenWayOut,
    ::testing::Values(
        WayOut{"Death", [](EnemyCombatWorld&, EnemyParts& p, EnemyAggro&) { p.enemy->damagable->takeDamage(1000); }},
        WayOut{"Disabled", [](EnemyCombatWorld&, EnemyParts&, EnemyAggro& a) { a.setEnabled(false); }},
        WayOut{"Culled", [](EnemyCombatWorld&, EnemyParts& p, EnemyAggro&) { p.root->setActive(false); }},
        WayOut{"Destroyed", [](EnemyCombatWorld&, EnemyParts& p, EnemyAggro&) { engine::destroy(p.root); }},
        WayOut{"BoyWalkedAway", [](EnemyCombatWorld& c, EnemyParts&, EnemyAggro&) {
                   // 40 units is well past the 15 at which aggro is dropped.
                   c.placeBoy({0, EnemyCombatWorld::kHover, 40});
               }},
        // A boss turns the enemy on another target while it holds the boy's token.
        WayOut{"TargetSwitched", [](EnemyCombatWorld& c, EnemyParts&, EnemyAggro& a) {
                   a.attackTarget = c.marker("Decoy", {0, 0, 500});
               }},
        WayOut{"SceneChange", [](EnemyCombatWorld& c, EnemyParts&, EnemyAggro&) {
                   // The boy outlives the load, so the token cannot come back merely because he is
                   // gone.
                   c.boyObject->markSurvivesSceneLoad();
                   c.world.engine().setSceneLoader(
                       [](const std::string&) { return engine::SceneBuilder([](engine::Scene&) {}); });
                   c.world.engine().loadScene("Next");
               }}),
    [](const testing::TestParamInfo<WayOut>& param) { return std::string(param.param.name); });

}  // namespace
