// The run report's "hud" section: the hearts, counters, flask and bar as the display shows them,
// and nothing found in a scene without a game canvas.
#include "app/hud_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/run_report.h"
#include "game/state/resource_list.h"
#include "tests/game/ui/hud_world.h"

namespace {

// Sets each part of the display to a distinct value, so a figure reported under the wrong key
// would show up.
TEST(RunReportHud, TheSectionCarriesWhatTheDisplayShows) {
    hud_test::HudWorld hud;
    hud.hearts->show(4, 1);
    game::ResourceList list;
    list.addResource(&hud.gem, 12);
    list.addResource(&hud.secret, 2);  // hidden outside the hub: not shown, not reported
    hud.items->setItems(list);
    hud.imagination->setAmount(50, 200);
    hud.energy->setFilled(0.25f);
    hud.energy->setValue(1);
    hud.flights->animateResourcePickup(&hud.gem, engine::Vector3(0, 0, 10), std::nullopt, false);
    // Short enough that the gem's flight is still under way when the report is made, which the
    // last check needs.
    hud.world.runFor(0.2);

    app::LogCounter log;
    const nlohmann::ordered_json report =
        nlohmann::ordered_json::parse(app::runReport(hud.world.engine(), 1, log, app::RunTally{})).at("hud");
    EXPECT_EQ(report.at("found"), true);
    EXPECT_EQ(report.at("hearts"), 4);
    EXPECT_EQ(report.at("fullHearts"), 1);
    EXPECT_EQ(report.at("lowHealthWarning"), true);
    // Comparing the whole text also proves that the secret's counter is left out, not just that
    // the gem's is right.
    EXPECT_EQ(report.at("counters").dump(), R"({"gem":12})");
    EXPECT_EQ(report.at("imagination").at("shown"), 50);
    EXPECT_EQ(report.at("imagination").at("total"), 200);
    // The level is not the plain fraction: 50 of 200 is 0.25, and 2 * 0.25 - 1 gives the -0.5
    // expected here.
    EXPECT_FLOAT_EQ(report.at("imagination").at("level").get<float>(), -0.5f);
    EXPECT_FLOAT_EQ(report.at("energy").at("filled").get<float>(), 0.25f);
    EXPECT_EQ(report.at("energy").at("value"), 1);
    EXPECT_EQ(report.at("pauseButton"), false) << "this display has no pause button";
    EXPECT_EQ(report.at("flightsUnderWay"), 1);
}

TEST(RunReportHud, WithoutAGameCanvasNothingIsFound) {
    testing_support::TestWorld world;
    world.create("Nobody");
    world.step();
    app::LogCounter log;
    const nlohmann::json report = nlohmann::json::parse(app::runReport(world.engine(), 1, log, app::RunTally{}));
    // The section must equal this object exactly, so no zero hearts or empty counters may stand
    // beside found.
    EXPECT_EQ(report.at("hud"), (nlohmann::json{{"found", false}}));
}

}  // namespace
