// The run report's combat and inventory sections: what the boy's sword and super power counted, in
// its places, and zeros for a scene without a boy; the carried resources and the save file's stash
// by resource id, in the controller's order, and nothing found in a scene without a controller.
#include "app/run_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/boy.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power.h"
#include "tests/game/world/inventory_world.h"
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
    const nlohmann::json combat = nlohmann::json::parse(app::runReport(world.engine(), 1, log, app::RunTally{})).at("combat");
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
    const nlohmann::json combat = nlohmann::json::parse(app::runReport(world.engine(), 1, log, app::RunTally{})).at("combat");
    EXPECT_EQ(combat.at("hits"), 0);
    EXPECT_EQ(combat.at("comboSteps"), nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(combat.at("highestComboStep"), 0);
    EXPECT_EQ(combat.at("targetsDestroyed"), 0);
    EXPECT_EQ(combat.at("superPowerUses"), 0);
}

TEST(RunReportInventory, CarriedCountsAndTheStashAsTheSaveFileHoldsThemByResourceId) {
    world_test::InventoryWorld w;
    w.controller->didCollectResources(w.gems, 12, false, {});
    w.controller->didCollectResources(w.imagination, 30, false, {});
    w.controller->removeResource(w.gems, 5);  // spent in the level: the stash is not written
    app::LogCounter log;
    const nlohmann::ordered_json inventory =
        nlohmann::ordered_json::parse(app::runReport(w.world.engine(), 1, log, app::RunTally{})).at("inventory");
    EXPECT_EQ(inventory.at("found"), true);
    // Imagination goes first by its priority; ethereal, it is kept in the stash at 0.
    EXPECT_EQ(inventory.at("collected").dump(), R"({"imagination":30,"gem":7})");
    EXPECT_EQ(inventory.at("stash").dump(), R"({"imagination":0,"gem":12})");
    EXPECT_EQ(w.stashOnDisk("gem"), 12);
    EXPECT_EQ(inventory.at("imaginationTotal"), 30);
}

TEST(RunReportInventory, WithoutAControllerNothingIsFound) {
    testing_support::TestWorld world;
    world.create("Nobody");
    world.step();
    app::LogCounter log;
    const nlohmann::json report = nlohmann::json::parse(app::runReport(world.engine(), 1, log, app::RunTally{}));
    EXPECT_EQ(report.at("inventory"), (nlohmann::json{{"found", false}}));
}

}  // namespace
