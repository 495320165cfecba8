// The run report's scene flow: the scenes entered, in order, with the frame of entry and a load
// time; a refused scene is not entered.
#include "app/scene_flow_tally.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/run_report.h"
#include "engine/core/engine.h"
#include "tests/support/test_world.h"

namespace {

// The frame numbers are sums of the steps taken before each load: "Wait" is requested before any
// step and counts as frame 0, and "Splash screen" comes after 3 + 2 steps, so frame 5. The 6 given
// to runReport is the total, 3 + 2 + 1.
TEST(SceneFlowTally, ListsTheScenesEnteredInOrderWithTheirFramesAndLoadTimes) {
    testing_support::TestWorld world;
    world.engine().setSceneLoader([](const std::string& name) -> std::optional<engine::SceneBuilder> {
        // An empty optional is how the loader refuses a name; it must leave no entry, which the
        // size of 2 below checks.
        if (name == "Nope") return std::nullopt;
        return engine::SceneBuilder([](engine::Scene& scene) { scene.createObject("Thing"); });
    });
    app::RunTally tally;
    tally.sceneFlow.attach(world.engine());
    world.engine().loadScene("Wait");
    world.step(3);
    world.engine().loadScene("Nope");
    world.step(2);
    world.engine().loadScene("Splash screen");
    world.step();

    app::LogCounter log;
    const nlohmann::json scenes =
        nlohmann::json::parse(app::runReport(world.engine(), 6, log, tally)).at("sceneFlow").at("scenes");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].at("name"), "Wait");
    EXPECT_EQ(scenes[0].at("frame"), 0) << "frames run before it";
    EXPECT_EQ(scenes[1].at("name"), "Splash screen");
    EXPECT_EQ(scenes[1].at("frame"), 5);
    for (const auto& scene : scenes) {
        // Load times differ from run to run, so only loose bounds are checked: more than zero and
        // less than a minute.
        EXPECT_GT(scene.at("loadMilliseconds").get<double>(), 0.0);
        EXPECT_LT(scene.at("loadMilliseconds").get<double>(), 60000.0);
    }
}

TEST(SceneFlowTally, ADetachedTallyHearsNoMoreLoads) {
    testing_support::TestWorld world;
    world.engine().setSceneLoader([](const std::string&) -> std::optional<engine::SceneBuilder> {
        return engine::SceneBuilder([](engine::Scene&) {});
    });
    app::SceneFlowTally flow;
    flow.attach(world.engine());
    world.engine().loadScene("Wait");
    world.step();
    flow.detach();
    world.engine().loadScene("Splash screen");
    world.step();
    // Detaching keeps what was already recorded; just the later load is absent.
    ASSERT_EQ(flow.scenes().size(), 1u);
    EXPECT_EQ(flow.scenes()[0].name, "Wait");
}

}  // namespace
