// The run report's groups section: groups followed over the run though a defeated one goes, a
// group defeated in the frame it woke counted as woken, and an arena's waves and rewards as they
// are played through.
#include "app/group_tally.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "app/run_report.h"
#include "engine/core/game_object.h"
#include "game/enemies/arena_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_group.h"
#include "tests/support/test_world.h"

namespace {

struct GroupScene {
    testing_support::TestWorld world;
    app::LogCounter log;

    // A group object with `members` members that only are (a hub on an object, no body).
    game::EnemyGroup* makeGroup(const std::string& name, engine::GameObject* parent = nullptr, int members = 1) {
        engine::GameObject* object = world.create(name, parent);
        auto* group = object->addComponent<game::EnemyGroup>();
        group->autoUpdate = false;
        for (int i = 0; i < members; ++i) {
            group->enemies.emplace_back(world.create(name + " Member", object)->addComponent<game::Enemy>());
        }
        return group;
    }
    // Every member goes; the group sees it in a following frame.
    void defeat(game::EnemyGroup& group) {
        for (game::Enemy* member : group.existingMembers()) engine::destroy(&member->gameObject());
    }
    nlohmann::json groups(const app::RunTally& tally) {
        return nlohmann::json::parse(app::runReport(world.engine(), 0, log, tally)).at("groups");
    }
};

TEST(GroupTally, FollowsGroupsThroughWakingAndDefeatWhileTheDefeatedOnesGo) {
    GroupScene s;
    engine::Ref<game::EnemyGroup> camp = s.makeGroup("Camp");
    engine::GameObject* cave = s.world.create("Cave");
    cave->setActive(false);
    game::EnemyGroup* sleepers = s.makeGroup("Sleepers", cave);
    engine::Ref<game::EnemyGroup> empty = s.makeGroup("Empty", nullptr, 0);  // defeated on its first frame
    auto tally = std::make_unique<app::RunTally>();
    tally->observe(s.world.scene());
    EXPECT_EQ(s.groups(*tally).at("woken"), 0);  // none has started before the first frame

    s.world.step();
    tally->observe(s.world.scene());
    EXPECT_FALSE(empty);
    s.defeat(*camp);
    s.world.step(3);
    tally->observe(s.world.scene());
    EXPECT_FALSE(camp);
    EXPECT_FALSE(sleepers->hasStarted());
    EXPECT_EQ(s.groups(*tally), (nlohmann::json{{"groups", 3}, {"woken", 2}, {"won", 2}, {"arenas", nlohmann::json::array()}}));

    tally.reset();  // a defeat after the tally is gone reaches nothing that is gone
    cave->setActive(true);
    s.world.step();
    s.defeat(*sleepers);
    s.world.step(3);
    EXPECT_TRUE(cave->alive());
}

TEST(GroupTally, AnArenasWavesAndRewardsAreReportedAsTheyArePlayed) {
    GroupScene s;
    auto* arena = s.world.create("Arena")->addComponent<game::ArenaController>();
    engine::GameObject* first = s.world.create("First Wave");
    first->setActive(false);
    game::EnemyGroup* firstCamp = s.makeGroup("First Camp", first, 2);
    engine::GameObject* second = s.world.create("Second Wave");
    second->setActive(false);
    game::EnemyGroup* secondCamp = s.makeGroup("Second Camp", second);
    engine::GameObject* chest = s.world.create("Chest");
    chest->setActive(false);
    arena->waves = {{{first}}, {{second}}};
    arena->rewards.push_back({1, chest});
    app::RunTally tally;
    auto arenaEntry = [&] {
        tally.observe(s.world.scene());
        const nlohmann::json groups = s.groups(tally);
        EXPECT_EQ(groups.at("arenas").size(), 1u);
        return groups.at("arenas").at(0);
    };
    s.world.step();
    EXPECT_EQ(arenaEntry(), (nlohmann::json{{"name", "Arena"}, {"wavesStarted", 0}, {"waves", 2},
                                            {"rewardsGiven", 0}, {"finished", false}}));

    arena->startNextWave();
    s.world.runFor(0.5);
    ASSERT_TRUE(firstCamp->hasStarted());
    EXPECT_EQ(arenaEntry().at("wavesStarted"), 1);
    s.defeat(*firstCamp);
    s.world.runFor(0.5);  // cleared: the chest is given and the arena waits for the boy
    ASSERT_TRUE(chest->activeSelf());
    nlohmann::json entry = arenaEntry();
    EXPECT_EQ(entry.at("wavesStarted"), 1);
    EXPECT_EQ(entry.at("rewardsGiven"), 1);
    EXPECT_EQ(entry.at("finished"), false);

    arena->startNextWave();
    s.world.runFor(0.5);
    s.defeat(*secondCamp);
    s.world.runFor(0.5);  // the last wave cleared with no reward left: the arena is over
    ASSERT_EQ(arena->currentWaveIndex, 2);
    EXPECT_EQ(arenaEntry(), (nlohmann::json{{"name", "Arena"}, {"wavesStarted", 2}, {"waves", 2},
                                            {"rewardsGiven", 1}, {"finished", true}}));
    const nlohmann::json groups = s.groups(tally);
    EXPECT_EQ(groups.at("groups"), 2);
    EXPECT_EQ(groups.at("woken"), 2);
    EXPECT_EQ(groups.at("won"), 2);
}

}  // namespace
