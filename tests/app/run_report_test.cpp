// The run report's combat section: what the boy's sword and super power counted, in its places,
// and zeros for a scene without a boy.
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/boy.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"
#include "tests/support/test_world.h"

namespace {

TEST(RunReportCombat, TheSectionCarriesTheSwordsAndTheSuperPowersCounts) {
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Boy");
    auto* boy = object->addComponent<game::Boy>();
    auto* attack = object->addComponent<game::PlayerThreeStepAttack>();
    auto* power = object->addComponent<game::SuperPower>();
    boy->attack = attack;
    world.step();
    attack->record.hits = 7;
    attack->record.targetsDestroyed = 2;
    attack->record.stepsEntered = {5, 3, 1};
    attack->record.highestStep = 3;
    power->uses = 4;

    app::LogCounter log;
    const nlohmann::json combat = nlohmann::json::parse(app::runReport(world.engine(), 1, log, app::EnemyTally{})).at("combat");
    EXPECT_EQ(combat.at("hits"), 7);
    EXPECT_EQ(combat.at("comboSteps"), nlohmann::json::array({5, 3, 1}));
    EXPECT_EQ(combat.at("highestComboStep"), 3);
    EXPECT_EQ(combat.at("targetsDestroyed"), 2);
    EXPECT_EQ(combat.at("superPowerUses"), 4);
}

TEST(RunReportCombat, WithoutABoyEveryCountIsZero) {
    testing_support::TestWorld world;
    world.create("Nobody");
    world.step();
    app::LogCounter log;
    const nlohmann::json combat = nlohmann::json::parse(app::runReport(world.engine(), 1, log, app::EnemyTally{})).at("combat");
    EXPECT_EQ(combat.at("hits"), 0);
    EXPECT_EQ(combat.at("comboSteps"), nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(combat.at("highestComboStep"), 0);
    EXPECT_EQ(combat.at("targetsDestroyed"), 0);
    EXPECT_EQ(combat.at("superPowerUses"), 0);
}

}  // namespace
