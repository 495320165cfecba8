/*
 * Takes a running world from one scene to another and checks what is kept, what is reset and in
 * which order things run. The scene texts go into a content folder, the database reads them, and
 * the scene manager's request shows its effect once the world steps. Probes and the scene-loaded
 * listener write to one shared journal, which is emptied between the two loads so that it holds
 * the second one alone.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "tests/engine/assets/content_folder.h"
#include "tests/engine/assets/content_types.h"
#include "tests/support/test_world.h"

using namespace engine;
using namespace content_test;

TEST(SceneManager, LoadsByNameKeepingSurvivorsAndNotifyingBeforeStart) {
    ContentFolder folder;
    TypeRegistry types;
    registerContentTestTypes(types);
    folder.write("scenes/First.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "Probe", "fields": {"survive": true}}]},
        {"name": "Old", "components": [{"type": "Probe"}]}]})");
    folder.write("scenes/Second.json", R"({"objects": [
        {"name": "New", "components": [{"type": "Probe", "fields": {"target": {"ref": "later"}}}]},
        {"id": "later", "name": "Later"}]})");
    AssetDatabase database(folder.root(), types);
    testing_support::TestWorld world;
    SceneManager scenes(world.engine(), database);
    world.engine().addSceneLoadedListener([](Scene& scene) { journal().push_back("loaded " + scene.name()); });

    scenes.loadScene("First");
    world.step();
    GameObject* music = world.scene().find("Music");
    ASSERT_NE(music, nullptr);
    // A paused game must not stay paused in the next scene: the load is expected to bring this
    // back to 1.
    setTimeScale(0);
    journal().clear();

    scenes.loadScene("Second");
    world.step();
    EXPECT_EQ(world.scene().name(), "Second");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.scene().find("Old"), nullptr);
    // The same pointer, so the surviving object was moved to the persistent scene and not made
    // again.
    EXPECT_EQ(world.engine().persistentScene().find("Music"), music);
    EXPECT_EQ(journal(), (std::vector<std::string>{"New.awake", "loaded Second", "New.start"}));
    EXPECT_EQ(world.scene().find("New")->getComponent<Probe>()->seenAtAwake, "Later");  // a forward reference, wired before awake
}
