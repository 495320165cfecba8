/*
 * Builds small camps of enemies in a simulated world and steps it frame by frame to check how a
 * group shares aggro, counts its dead, reports defeat and carries its grey area. A test adds
 * members and listeners first and then steps, because the group takes up its members, turns
 * placeholders into enemies and notices defeat during its frames. Calls such as aggroEnemies and
 * takeDamage reach the listeners at once, without a step. A defeated group destroys its own object
 * unless destroyOnDefeat is cleared, so after a defeat the tests read listeners, local counters or
 * a Ref instead of the group pointer.
 */
#include "game/enemies/enemy_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/engine.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/grey_origin.h"
#include "game/foundation/scale_animation.h"
#include "game/state/enemy_group_counts.h"
#include "tests/game/enemies/group_world.h"

namespace {

using engine::Vector3;
using enemy_tests::EnemyParts;
using enemy_tests::GroupListener;
using enemy_tests::GroupWorld;
using enemy_tests::TestHiding;
using game::EnemyGroup;

// Height at which the tests put the boy and the fighters, so that the distances between them are
// plain differences along z.
constexpr float Y = enemy_tests::EnemyWorld::kHover;

// Compares axis by axis, so one failing call can report up to three axes. The failures name these
// lines and not the caller's.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Three fighters 20 apart along z; only the first can see the boy standing next to it.
class GroupOfThree : public ::testing::Test {
protected:
    void SetUp() override {
        group = w.makeGroup("Camp");
        // The fighters stand at z 40, 60 and 80, and members keeps this order, so index 0 is the
        // one nearest to the boy.
        for (int i = 0; i < 3; ++i) members.push_back(w.addFighter(*group, 0, 20.0f * static_cast<float>(i) + 40));
        listener = w.listen(*group);
        // 80 away from the nearest fighter, which is too far to be noticed: the tests start from a
        // group without aggro.
        w.placeBoy({0, Y, -40});
        w.step(2);
    }
    // Goes through the enemy itself, so it must not be asked for a member that has already died
    // and been removed.
    game::EnemyAggro* aggro(int i) { return members[static_cast<size_t>(i)].enemy->aggro.get(); }

    GroupWorld w;
    EnemyGroup* group = nullptr;
    std::vector<EnemyParts> members;
    GroupListener* listener = nullptr;
};

TEST_F(GroupOfThree, OneMemberNoticingTheBoyPullsTheWholeGroupIn) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(aggro(i)->hasAggro());
    w.placeBoy({0, Y, 37});  // 3 from the first, 23 and 43 from the others
    // Noticing and calling the others happen in this frame; the members act on the call in the
    // next one, which is why following is checked after a second step.
    w.step();
    EXPECT_TRUE(aggro(0)->hasStrongAggro);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(aggro(i)->weakAggroCount, 1) << i;  // the one that noticed too
    w.step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(aggro(i)->hasAggro());
        EXPECT_EQ(members[static_cast<size_t>(i)].movement->following.get(), w.boyObject);
    }
    // The other two were called and saw nothing themselves: their aggro rests on the weak count
    // alone.
    EXPECT_FALSE(aggro(1)->hasStrongAggro);
    EXPECT_FALSE(aggro(2)->hasStrongAggro);
    // Three members are now aggressive, yet the listener heard a single report for the group as a
    // whole.
    EXPECT_EQ(listener->aggro, 1);
}

TEST_F(GroupOfThree, TheDeathOfTheOneThatSawTheBoyWithdrawsTheCalls) {
    w.placeBoy({0, Y, 37});
    // Two frames, as in the test above: one to notice and call, one for the members to start
    // following.
    w.step(2);
    ASSERT_EQ(aggro(1)->weakAggroCount, 1);
    members[0].enemy->damagable->killSelf();
    // The first frame after the death takes the weak counts back to 0; the members let go of the
    // boy in the frame after that.
    w.step();
    EXPECT_EQ(aggro(1)->weakAggroCount, 0);
    EXPECT_EQ(aggro(2)->weakAggroCount, 0);
    w.step();
    EXPECT_FALSE(aggro(1)->hasAggro());
    EXPECT_EQ(members[1].movement->following.get(), nullptr);
    EXPECT_EQ(members[2].movement->following.get(), nullptr);
    EXPECT_GE(listener->attacked, 1);  // a member's death is an attack on the group
    EXPECT_EQ(listener->defeat, 0);
}

TEST_F(GroupOfThree, CountsItsDeadAndIsDefeatedOnceWhenNoneIsLeft) {
    EXPECT_EQ(group->initialEnemyCount(), 3);
    members[1].enemy->damagable->killSelf();
    // The counts are brought up to date in a frame: of 3 members 2 stay active and 1 is defeated,
    // while the initial count stays at 3.
    w.step();
    EXPECT_EQ(group->activeEnemyCount(), 2);
    EXPECT_EQ(group->defeatedEnemyCount(), 1);
    // Conditions read the counts through their own interface.
    engine::Ref<game::EnemyGroupCounts> counts(group);
    EXPECT_EQ(counts->defeatedEnemyCount(), 1);

    int defeatEvents = 0;
    // onDefeat is the event set up in level data. It is counted apart from the registered listener
    // because the two are reported separately.
    group->onDefeat.add([&defeatEvents] { ++defeatEvents; });
    group->killAll();
    EXPECT_FALSE(group->defeated);  // defeat is seen in the group's own frame
    w.step();
    EXPECT_EQ(listener->defeat, 1);
    EXPECT_EQ(defeatEvents, 1);
    // The Ref turns false once the group object is destroyed. From here on group is a dangling
    // pointer, and the last check reads the listener, which lives on.
    EXPECT_FALSE(counts);  // destroyOnDefeat
    w.step(3);
    EXPECT_EQ(listener->defeat, 1);
}

// Knocked off an open edge, a member would fall for ever and the group would never be won: once
// it is 100 below where it started it dies, even held back from being struck as a wave is.
TEST_F(GroupOfThree, MembersFallenOutOfTheLevelDieSoTheGroupIsStillDefeated) {
    group->setAttackable(false);
    // A Ref notices when its enemy is destroyed; the raw pointer in members would give no sign of
    // it.
    const engine::Ref<game::Enemy> faller(members[1].enemy);
    // Only the height differs from where this member started, so the drop is 99, one short of the
    // limit.
    members[1].root->transform().setPosition({0, Y - 99, 60});
    w.step(2);
    ASSERT_TRUE(faller);  // a deep drop is not yet a fall out of the level
    EXPECT_EQ(group->activeEnemyCount(), 3);
    // A drop of exactly 100 already counts as fallen out.
    members[1].root->transform().setPosition({0, Y - 100, 60});
    w.step(2);
    EXPECT_FALSE(faller);
    EXPECT_EQ(group->activeEnemyCount(), 2);
    EXPECT_EQ(listener->defeat, 0);
    // Both remaining members fall in the same frame, and the group must still report one defeat,
    // not one for each death.
    members[0].root->transform().setPosition({0, Y - 500, 40});
    members[2].root->transform().setPosition({0, Y - 500, 80});
    w.step(3);
    EXPECT_EQ(listener->defeat, 1);
}

TEST(EnemyGroup, AGroupWithNoMembersIsDefeatedOnItsFirstFrame) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Empty");
    // Keeps the group object after the defeat, so that its flag and counts can still be read and
    // further frames can show that no second report comes.
    group->destroyOnDefeat = false;
    int defeatEvents = 0;
    group->onDefeat.add([&defeatEvents] { ++defeatEvents; });
    GroupListener* listener = w.listen(*group);
    w.step();
    EXPECT_TRUE(group->defeated);
    EXPECT_EQ(listener->defeat, 1);
    EXPECT_EQ(defeatEvents, 1);
    EXPECT_EQ(group->initialEnemyCount(), 0);
    w.step(5);
    EXPECT_EQ(listener->defeat, 1);
    EXPECT_TRUE(group->gameObject().alive());
}

TEST(EnemyGroup, WithoutInvokeEventsTheLevelDataEventStaysQuietButListenersHear) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Quiet");
    // Silences onDefeat but not the registered callbacks. The group has no members, so a single
    // step brings the defeat.
    group->invokeEvents = false;
    int defeatEvents = 0;
    group->onDefeat.add([&defeatEvents] { ++defeatEvents; });
    GroupListener* listener = w.listen(*group);
    w.step();
    EXPECT_EQ(listener->defeat, 1);
    EXPECT_EQ(defeatEvents, 0);
}

TEST(EnemyGroup, TheGroupObjectFollowsItsMembersWhileTheyKeepTheirWorldPositions) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp", {0, 0, 0});
    game::Enemy* a = w.addStill(*group, {9, 0, 0});
    game::Enemy* b = w.addStill(*group, {0, 3, 9});
    // A child of the group with a local offset of 2 upwards, used to show that the group's
    // movement carries its children along.
    engine::GameObject* origin = w.world.create("Grey", &group->gameObject());
    origin->transform().setLocalPosition({0, 2, 0});
    group->greyOrigin = origin->addComponent<game::GreyOrigin>();

    w.step();
    const Vector3 first = group->transform().position();
    // The first target is the mean of 0, 9 and 0, which is 3. Being above 0 but still below 3
    // shows that the group glides there instead of jumping.
    EXPECT_GT(first.x, 0.0f);
    EXPECT_LT(first.x, 3.0f);
    // Long enough to settle. The group's own x is part of the mean, so it rests where x = (x + 9 +
    // 0) / 3, which gives 4.5; in the same way y comes to 1.5 and z to 4.5.
    w.world.runFor(12);
    // The middle of the group's own position and its two members'.
    // Its own position is one sample, so it settles halfway between the two members.
    expectNear(group->transform().position(), {4.5f, 1.5f, 4.5f}, 0.01f);
    expectNear(a->transform().position(), {9, 0, 0});
    expectNear(b->transform().position(), {0, 3, 9});
    // What the group carries goes with it.
    expectNear(origin->transform().position(), group->transform().position() + Vector3(0, 2, 0));
}

TEST(EnemyGroup, DefeatLetsTheGreyAreaShrinkAwayWhereItStands) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp", {4, 0, 4});
    // The member stands exactly where the group does, so the mean is the group's own place and the
    // grey area does not drift before the defeat.
    game::Enemy* member = w.addStill(*group, {4, 0, 4});
    engine::GameObject* origin = w.world.create("Grey", &group->gameObject());
    origin->transform().setLocalPosition({0, 1, 0});
    origin->transform().setLocalScale({6, 6, 6});
    group->greyOrigin = origin->addComponent<game::GreyOrigin>();
    auto* shrink = origin->addComponent<game::ScaleAnimation>();
    // The animation is played backwards at the defeat, so fromValue is the size at which the
    // shrinking ends.
    shrink->fromValue = Vector3(0.5f, 0.5f, 0.5f);
    shrink->duration = 0.5f;
    w.step();

    GroupListener* listener = w.listen(*group);
    const engine::Ref<EnemyGroup> kept(group);
    // Taken before the defeat, to show that cutting the grey area loose from its parent leaves its
    // world position alone.
    const Vector3 where = origin->transform().position();
    // Destroying a member's object without killing it also takes it out of the group, and with the
    // last one gone the group is defeated.
    engine::destroy(&member->gameObject());
    w.step();
    EXPECT_EQ(listener->defeat, 1);
    EXPECT_FALSE(kept);  // the group object went, its grey area stayed
    ASSERT_TRUE(origin->alive());
    EXPECT_EQ(origin->transform().parent(), nullptr);
    expectNear(origin->transform().position(), where);
    // The size to shrink from is taken from the scale the grey area had, 6, and was not set by the
    // test.
    expectNear(shrink->toValue, {6, 6, 6});
    EXPECT_TRUE(shrink->isAnimating());
    EXPECT_TRUE(shrink->isPlayingBack());
    // Twice the duration of 0.5, so the shrinking has surely ended at fromValue.
    w.world.runFor(1);
    expectNear(origin->transform().localScale(), {0.5f, 0.5f, 0.5f});
}

// An aggro report works on the list as it stands: changes made by a listener during the report
// take effect in that same report. Attack and defeat reports behave differently, as the next test
// shows.
TEST(EnemyGroup, AnAggroReportReachesListenersRegisteredDuringItAndSkipsOnesRemoved) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp");
    // Without a member the group would be defeated and destroyed in its first frame, before
    // aggroEnemies is called.
    w.addStill(*group, {});
    GroupListener* first = w.listen(*group, "First");
    GroupListener* removed = w.listen(*group, "Removed");
    GroupListener* late = w.world.create("Late")->addComponent<GroupListener>();
    // First was registered before Removed, so this runs while Removed is still waiting for its
    // turn.
    first->onAggro = [&](EnemyGroup& g) {
        g.removeCallback(removed);
        g.registerCallback(late);
        g.registerCallback(first);  // already there: still one registration
    };
    w.step();
    group->aggroEnemies();
    EXPECT_EQ(first->aggro, 1);
    EXPECT_EQ(removed->aggro, 0);
    EXPECT_EQ(late->aggro, 1);
    // The callback runs again and repeats its changes. Both counts rise by exactly one, so
    // registering twice does not make a listener hear twice.
    group->aggroEnemies();
    EXPECT_EQ(first->aggro, 2);
    EXPECT_EQ(late->aggro, 2);
}

// Attack and defeat reports go to those registered when the report began: a listener removed
// meanwhile still hears it, and one added meanwhile has to wait for the next.
TEST(EnemyGroup, DefeatAndAttackReportsGoToTheListenersOfTheirMoment) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp");
    EnemyParts member = w.addFighter(*group, 0, 50);
    GroupListener* first = w.listen(*group, "First");
    GroupListener* removed = w.listen(*group, "Removed");
    GroupListener* gone = w.listen(*group, "Gone");
    GroupListener* late = w.world.create("Late")->addComponent<GroupListener>();
    first->onAttacked = [&](EnemyGroup& g) {
        // The listener's count is raised before this runs, so it is 1 during the first blow only.
        // Without the check the second blow would use gone after it was destroyed.
        if (first->attacked != 1) return;
        g.removeCallback(removed);
        g.registerCallback(late);
        engine::destroy(&gone->gameObject());
    };
    w.step();
    member.enemy->damagable->takeDamage(10);
    EXPECT_EQ(first->attacked, 1);
    EXPECT_EQ(removed->attacked, 1);  // it was listening when the blow fell
    EXPECT_EQ(gone->attacked, 0);     // a listener that is gone hears nothing
    EXPECT_EQ(late->attacked, 0);     // it came after the blow
    member.enemy->damagable->takeDamage(10);
    EXPECT_EQ(removed->attacked, 1);
    EXPECT_EQ(late->attacked, 1);

    first->onDefeat = [&](EnemyGroup& g) { g.removeCallback(late); };
    // Marks the members dead; the defeat itself is reported in the step that follows.
    group->killAll();
    w.step();
    EXPECT_EQ(first->defeat, 1);
    EXPECT_EQ(late->defeat, 1);  // removed during the report it was already part of
    EXPECT_EQ(removed->defeat, 0);
}

TEST(EnemyGroup, StartWakesThePlaceholdersAfterTheListedEnemiesAndAppliesTheStartFlags) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp", {0, 0, 30});
    // Both flags are set before the first step, since they are applied when the group starts, to
    // enemies made from placeholders as well.
    group->startNonAggroable = true;
    group->startNonAttackable = true;
    EnemyParts listed = w.addFighter(*group, 0, 30);
    w.addPlaceholder(*group, {2, 0, 30});
    w.addPlaceholder(*group, {-2, 0, 30});
    w.step();
    // One listed enemy and two from placeholders. The assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(group->enemies.size(), 3u);
    EXPECT_EQ(group->enemies[0].get(), listed.enemy);
    EXPECT_EQ(group->initialEnemyCount(), 3);
    for (game::Enemy* member : group->existingMembers()) {
        SCOPED_TRACE(member->name());
        EXPECT_TRUE(member->transform().isChildOf(group->transform()));
        EXPECT_FALSE(member->aggro->aggroable);
        // An unattackable member has its damagable component switched off, which is also why
        // canBeHit is false below.
        EXPECT_FALSE(member->damagable->enabled());
    }
    // Attackers leave an unattackable member alone.
    EXPECT_FALSE(group->enemies[1]->damagable->canBeHit());
    // The start flags are no lasting lock: the setters undo them for listed and placeholder
    // enemies alike.
    group->setAttackable(true);
    group->setAggroable(true);
    EXPECT_TRUE(group->enemies[1]->damagable->canBeHit());
    EXPECT_TRUE(group->enemies[2]->aggro->aggroable);
}

TEST(EnemyGroup, HidingGoesToEveryMemberThatCanHide) {
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp");
    std::vector<TestHiding*> hiding;
    for (int i = 0; i < 3; ++i) {
        game::Enemy* member = w.addStill(*group, {static_cast<float>(i), 0, 0});
        // The middle member gets no hiding component, so hiding holds two entries and hiding[1]
        // belongs to the third member.
        if (i != 1) hiding.push_back(member->gameObject().addComponent<TestHiding>());
    }
    w.step();
    group->setHidden(true);
    EXPECT_TRUE(hiding[0]->hidden);
    EXPECT_TRUE(hiding[1]->hidden);
    group->setHidden(false);
    EXPECT_FALSE(hiding[1]->hidden);
}

// One row of the delay test: which clock the delay uses, how fast game time runs, and whether the
// next member is hidden 0.6 s after the start.
struct DelayCase {
    const char* name;
    bool ignoreTimeScale;
    float timeScale;
    bool secondHiddenAfterDelay;
};

class HidingWithDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(HidingWithDelay, MembersHideOneByOneSkippingThoseThatCannot) {
    const DelayCase& c = GetParam();
    GroupWorld w;
    EnemyGroup* group = w.makeGroup("Camp");
    std::vector<TestHiding*> hiding;
    for (int i = 0; i < 3; ++i) {
        game::Enemy* member = w.addStill(*group, {static_cast<float>(i), 0, 0});
        if (i != 1) hiding.push_back(member->gameObject().addComponent<TestHiding>());
    }
    w.step();
    // Set after the group's first frame, so a frozen clock affects the delay and not the group's
    // start.
    w.world.engine().setTimeScale(c.timeScale);
    // The routine runs up to its first wait inside this call, so the first member is hidden before
    // any frame has passed.
    group->startRoutine(group->setHiddenWithDelay(true, 0.5f, c.ignoreTimeScale));
    EXPECT_TRUE(hiding[0]->hidden);
    EXPECT_FALSE(hiding[1]->hidden);  // the third waits for the delay; the second, without hiding, costs none
    w.world.runFor(0.4);
    EXPECT_FALSE(hiding[1]->hidden);
    // 0.6 s in total, past the delay of 0.5. With a time scale of 0 a delay in game time never
    // ends, while one in real time does.
    w.world.runFor(0.2);
    EXPECT_EQ(hiding[1]->hidden, c.secondHiddenAfterDelay);
}

// The name of each row becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(EnemyGroup, HidingWithDelay,
                         ::testing::Values(DelayCase{"GameTime", false, 1, true},
                                           DelayCase{"GameTimeFrozen", false, 0, false},
                                           DelayCase{"RealTimeFrozen", true, 0, true}),
                         [](const ::testing::TestParamInfo<DelayCase>& param) { return std::string(param.param.name); });

TEST(EnemyGroup, GuardPlaceholdersBecomeExactlyTheOnesGiven) {
    GroupWorld w;
    // Activation waits until the batch ends, so the group looks for its descendants when all the
    // markers are in place.
    w.world.engine().beginActivationBatch();
    engine::GameObject* camp = w.world.create("Camp");
    auto* group = camp->addComponent<EnemyGroup>();  // autoUpdate: members from the descendants
    std::vector<engine::GameObject*> markers;
    for (int i = 0; i < 3; ++i) {
        markers.push_back(w.world.create("Guard" + std::to_string(i), camp));
        markers.back()->transform().setPosition({static_cast<float>(3 * i), 0, 60});
        markers.back()->addComponent<game::EnemyPlaceholder>()->enemyTemplate = w.imp;
    }
    // Has no EnemyPlaceholder. It is passed to setPlaceholders below and must be left out, so that
    // two enemies come of three objects.
    engine::GameObject* bare = w.world.create("NotAPlaceholder", camp);
    w.world.engine().endActivationBatch();
    ASSERT_EQ(group->placeholders.size(), 3u);

    game::GuardGroup& guard = *group;
    // Replaces the three placeholders found before, and has to come before the first step, which
    // turns them into enemies. The order given is kept: markers[2] at x 6 becomes enemies[0].
    guard.setPlaceholders({markers[2], bare, markers[0]});
    // The chosen markers are destroyed once their enemies exist, so Refs are needed to ask about
    // them afterwards.
    const std::vector<engine::Ref<engine::GameObject>> kept(markers.begin(), markers.end());
    w.step();
    EXPECT_EQ(group->initialEnemyCount(), 2);
    EXPECT_FALSE(kept[0]);
    EXPECT_FALSE(kept[2]);
    EXPECT_TRUE(kept[1]);  // not chosen: left as it was
    expectNear(group->enemies[0]->transform().position(), {6, 1, 60});
}

TEST(EnemyGroup, LevelDataNeedNotListTheMembersOfAGroup) {
    GroupWorld w;
    // The group's fields name no members. Sleeper sits one level deeper, inside Tent, so the
    // search has to go beyond direct children.
    w.scratch.write("content/templates/camp.json", R"({
      "id": "root", "name": "Camp", "position": [0, 0, 80],
      "components": [{"type": "EnemyGroup", "fields": {"destroyOnDefeat": false}}],
      "children": [
        {"name": "Spot", "position": [1, 0, 0], "components": [{"type": "EnemyPlaceholder", "fields": {
            "template": {"template": "imp"}, "makeSpecialEnemy": "never"}}]},
        {"name": "Tent", "children": [
          {"name": "Sleeper", "position": [-1, 0, 0], "components": [{"type": "Enemy"}]}]}
      ]
    })");
    const engine::Template* camp = w.load("camp");
    ASSERT_NE(camp, nullptr);
    engine::GameObject* made = engine::instantiate(*camp, w.world.scene());
    ASSERT_NE(made, nullptr);
    auto* group = made->getComponent<EnemyGroup>();
    // Before the first step the placeholder and the ready enemy are held in separate lists; the
    // step then adds the placeholder's enemy behind Sleeper.
    ASSERT_EQ(group->placeholders.size(), 1u);
    ASSERT_EQ(group->enemies.size(), 1u);
    w.step();
    ASSERT_EQ(group->enemies.size(), 2u);
    EXPECT_EQ(group->enemies[0]->name(), "Sleeper");
    EXPECT_EQ(group->enemies[1]->name(), "Imp(Clone)");
    EXPECT_EQ(group->initialEnemyCount(), 2);
}

}  // namespace
