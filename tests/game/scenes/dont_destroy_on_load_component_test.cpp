/*
 * Checks that an object with the component outlives a scene load while its former parent does not.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/scenes/dont_destroy_on_load_component.h"
#include "tests/game/scenes/scene_flow_world.h"

namespace scenes_test {
namespace {

TEST(DontDestroyOnLoadComponent, ItsObjectSurvivesLoadsAndAChildMovesToTheTopFirst) {
    SceneFlowWorld flow;
    flow.open("First");
    engine::GameObject* holder = flow.world.create("Holder");
    holder->transform().setPosition({5, 0, 0});
    engine::GameObject* music = flow.world.create("Music", holder);
    music->transform().setLocalPosition({1, 0, 0});
    music->addComponent<game::DontDestroyOnLoadComponent>();
    engine::GameObject* other = flow.world.create("Other");
    flow.world.step();
    EXPECT_EQ(music->transform().parent(), nullptr);
    // The holder stands at 5 and the child at 1 within it, so leaving the parent must turn its own
    // position into 5 + 1 = 6.
    EXPECT_EQ(music->transform().position().x, 6.0f) << "where it was in the world";

    // A Ref turns false once its object is destroyed, so it can be asked after the load, when a
    // plain pointer might dangle.
    const engine::Ref<engine::GameObject> kept(music), gone(other), oldParent(holder);
    flow.open("Second");
    EXPECT_EQ(flow.world.scene().name(), "Second");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(oldParent);
}

}  // namespace
}  // namespace scenes_test
