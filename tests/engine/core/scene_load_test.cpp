/*
 * Checks a scene change from the request to the frame that carries it out, and then a refused one.
 * Recorder components and a scene-loaded listener share one journal, so teardown, building,
 * notification and start can be compared as a single sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::Journal;
using testing_support::only;
using testing_support::Recorder;
using testing_support::TestWorld;

TEST(SceneLoad, ReplacesTheSceneAtTheFrameBoundaryKeepingSurvivors) {
    TestWorld world;
    Journal journal;
    world.engine().setSceneLoader([&](const std::string& name) -> std::optional<SceneBuilder> {
        if (name == "Broken") return std::nullopt;
        // The name is captured by value because the builder runs later, at the frame boundary,
        // when the loader's argument may be gone.
        return SceneBuilder([&, name](Scene& scene) {
            scene.createObject(name + " object")->addComponent<Recorder>(journal);
        });
    });
    world.engine().addSceneLoadedListener([&](Scene& scene) { journal.push_back("loaded " + scene.name()); });

    GameObject* music = world.create("Music");
    music->addComponent<Recorder>(journal);
    music->markSurvivesSceneLoad();
    world.create("Old")->addComponent<Recorder>(journal);
    world.step();
    // Freezes time so that the check below can tell that loading puts the scale back to 1.
    setTimeScale(0.0f);

    world.engine().loadScene("Hub");
    EXPECT_NE(world.scene().find("Old"), nullptr);  // nothing happens until the next frame
    journal.clear();
    world.step();
    EXPECT_EQ(world.scene().name(), "Hub");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The frame that performs the load already counts toward the time since it.
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), TestWorld::kFrameTime, 1e-6);
    EXPECT_EQ(world.scene().find("Old"), nullptr);
    EXPECT_EQ(world.engine().persistentScene().find("Music"), music);
    // The old scene is torn down before the new objects awake, and the listener runs between their
    // onEnable and their start.
    Journal expected{"Old.onDisable", "Old.onDestroy", "Hub object.awake", "Hub object.onEnable", "loaded Hub",
                     "Hub object.start"};
    Journal seen;
    for (const auto& line : journal) {
        if (line.find("Music") == std::string::npos && line.find("update") == std::string::npos &&
            line.find("Update") == std::string::npos)
            seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(only(journal, "Music.update").empty());  // the survivor keeps running

    // A refused scene leaves the running one in place.
    world.engine().loadScene("Broken");
    world.step();
    EXPECT_EQ(world.scene().name(), "Hub");
    EXPECT_NE(world.scene().find("Hub object"), nullptr);
    EXPECT_TRUE(world.log().contains("Scene 'Broken' was not loaded; the running scene stays"));
}
