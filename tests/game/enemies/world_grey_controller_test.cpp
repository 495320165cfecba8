// The grey world's values: the controller shows one registered origin (lowest priority, then
// nearest the main camera), skips origins that are inactive or gone, and clears the grey when it
// has none or is disabled; the grey distance follows the origin's world scale as it grows and shrinks.
#include "game/enemies/world_grey_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/render/shader.h"
#include "engine/render/texture_asset.h"
#include "game/enemies/enemies_types.h"
#include "game/enemies/grey_origin.h"
#include "game/foundation/foundation_types.h"
#include "game/physics/physics_types.h"
#include "tests/support/test_world.h"

namespace {

using engine::Shader;
using engine::Vector3;
using engine::Vector4;

// Sets up one controller, a tagged main camera and origins placed by the tests, then reads back
// the shader globals the controller writes. A test changes the scene, steps the world and
// compares: expectShown wants the values of one given origin, expectNoGrey the fallback values.
// Origins register themselves when they start, so a step must lie between adding one and checking
// it. The last two tests do without the fixture: one has an origin but no controller, the other
// loads both from content files.
class WorldGreyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shader's globals are static and outlive a world; a value left by an earlier test could
        // otherwise pass for one set by this controller.
        Shader::clearGlobals();
        noise.size = 8;
        noise.cells = 2;
        colors.pattern = engine::TextureAsset::Pattern::Ramp;
        colors.colors = {engine::Color{0.1f, 0.1f, 0.2f, 1}, engine::Color{0.9f, 0.9f, 0.8f, 1}};
        engine::GameObject* eye = world.create("Main Camera");
        // The controller is handed no camera; the tag marks this one as the main camera from which
        // distances are measured.
        eye->setTag(engine::Camera::kMainCameraTag);
        camera = eye->addComponent<engine::Camera>();
        engine::GameObject* holder = world.create("World Grey");
        // A place no origin uses: with nothing to show the controller writes its own position, so
        // (3, 1, 4) can't be mistaken for an origin's place or a cleared global.
        holder->transform().setPosition({3, 1, 4});
        controller = holder->addComponent<game::WorldGreyController>();
        controller->noise = &noise;
        controller->colorsTexture = &colors;
    }
    void TearDown() override { Shader::clearGlobals(); }

    // The origin is not registered yet on return; that happens when it starts, in the next
    // world.step(). All three axes get `scale`, so without a scaled parent the length of the world
    // scale is scale * sqrt(3), about 5.196 for 3.
    game::GreyOrigin* addOrigin(const std::string& name, const Vector3& at, float scale, int priority,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* object = world.create(name, parent);
        object->transform().setPosition(at);
        object->transform().setLocalScale({scale, scale, scale});
        auto* origin = object->addComponent<game::GreyOrigin>();
        origin->priority = priority;
        return origin;
    }

    static Vector4 shownOrigin() { return Shader::getGlobalVector("_GreyOrigin"); }
    static float shownDistance() { return Shader::getGlobalFloat("_GreyDistance"); }
    static float shownFade() { return Shader::getGlobalFloat("_FadeDistance"); }

    // What a controller with nothing to show sets.
    void expectNoGrey() const {
        EXPECT_EQ(controller->chosenOrigin(), nullptr);
        EXPECT_EQ(shownOrigin(), (Vector4{3, 1, 4, 0}));
        EXPECT_FLOAT_EQ(shownDistance(), 0.0f);
        EXPECT_FLOAT_EQ(shownFade(), 0.0f);
        EXPECT_EQ(Shader::getGlobalTexture("_ColorsTexture"), colors.texture());
    }

    void expectShown(const game::GreyOrigin* origin) const {
        ASSERT_EQ(controller->chosenOrigin(), origin);
        const Vector3 at = origin->transform().position();
        EXPECT_EQ(shownOrigin(), (Vector4{at.x, at.y, at.z, 0}));
        // The distance is the length of the world scale less half the fade: scale 3 on each axis
        // with a fade of 3 gives 5.196 - 1.5 = 3.696.
        EXPECT_FLOAT_EQ(shownDistance(), origin->transform().lossyScale().magnitude() - 0.5f * controller->fadeDistance);
        EXPECT_FLOAT_EQ(shownFade(), controller->fadeDistance);
        EXPECT_EQ(Shader::getGlobalTexture("_ColorsTexture"), colors.texture());
        EXPECT_EQ(Shader::getGlobalTexture("_GreyNoise"), noise.texture());
    }

    // Declared before the world so that they are destroyed after it: the controller keeps pointers
    // to both textures.
    engine::TextureAsset noise, colors;
    testing_support::TestWorld world;
    engine::Camera* camera = nullptr;
    game::WorldGreyController* controller = nullptr;
};

TEST_F(WorldGreyTest, TheLowestPriorityWinsEvenFartherAndAmongEqualsTheNearest) {
    game::GreyOrigin* near = addOrigin("Near camp", {0, 0, 5}, 3, 0);
    game::GreyOrigin* far = addOrigin("Far camp", {0, 0, 10}, 3, 0);
    world.step();
    EXPECT_EQ(controller->origins.size(), 2u);  // both registered when they started
    expectShown(near);

    // The farthest of the three from the camera, but priority -1 beats 0 before distance is looked
    // at.
    game::GreyOrigin* arena = addOrigin("Arena", {0, 0, 30}, 3, -1);
    world.step();
    expectShown(arena);

    arena->gameObject().setActive(false);
    // From z = 12 the far camp is 2 away and the near camp 7, so the tie at priority 0 now goes
    // the other way.
    camera->transform().setPosition({0, 0, 12});
    world.step();
    expectShown(far);
}

TEST_F(WorldGreyTest, InactiveAndDestroyedOriginsAreSkipped) {
    engine::GameObject* camp = world.create("Camp");
    game::GreyOrigin* inCamp = addOrigin("Camp grey", {0, 0, 2}, 2, 0, camp);
    game::GreyOrigin* alone = addOrigin("Lone grey", {0, 0, 8}, 2, 0);
    game::GreyOrigin* nearest = addOrigin("Nearest grey", {0, 0, 1}, 2, 0);
    world.step();
    expectShown(nearest);

    engine::destroy(&nearest->gameObject());
    world.step();
    expectShown(inCamp);
    EXPECT_EQ(controller->origins.size(), 2u);  // the destroyed one is forgotten

    camp->setActive(false);  // the origin's own object is still active, but not in the hierarchy
    world.step();
    expectShown(alone);

    alone->gameObject().setActive(false);
    world.step();
    expectNoGrey();

    // Being skipped is not final: the same origin is chosen again once its parent is back, without
    // a new one being added.
    camp->setActive(true);
    world.step();
    expectShown(inCamp);
}

TEST_F(WorldGreyTest, WithoutOriginsOrWhenDisabledTheWorldKeepsItsColours) {
    world.step();
    expectNoGrey();

    game::GreyOrigin* camp = addOrigin("Camp", {0, 0, 5}, 4, 0);
    world.step();
    expectShown(camp);

    // Disabling clears the grey inside the call, with no step in between, and the step after it
    // must not bring the grey back.
    controller->setEnabled(false);
    expectNoGrey();
    world.step();
    expectNoGrey();

    controller->setEnabled(true);
    world.step();
    expectShown(camp);
}

TEST_F(WorldGreyTest, TheDistanceFollowsTheWorldScaleAsTheAreaSpreadsAndRecedes) {
    engine::GameObject* group = world.create("Group");
    group->transform().setLocalScale({2, 2, 2});
    game::GreyOrigin* origin = addOrigin("Grey", {1, 0, 6}, 1, 0, group);
    origin->transform().setLocalScale({1, 2, 2});  // world scale (2, 4, 4): length 6
    controller->fadeDistance = 3;
    world.step();
    expectShown(origin);
    EXPECT_FLOAT_EQ(shownDistance(), 6.0f - 1.5f);

    // Spreading, then closing as a won fight shrinks it.
    float last = shownDistance();
    // Under the group's scale of 2 the lengths are 4, 6 and 8 times sqrt(3), so the distances are
    // about 5.4, 8.9 and 12.4, rising from 4.5.
    for (float scale : {2.0f, 3.0f, 4.0f}) {
        origin->transform().setLocalScale({scale, scale, scale});
        world.step();
        EXPECT_GT(shownDistance(), last) << scale;
        last = shownDistance();
    }
    // The distances are about 5.4, then 1.732 - 1.5 = 0.23, then 0 - 1.5. A scale of 0 still gives
    // its own negative distance, not the 0 of having no origin.
    for (float scale : {2.0f, 0.5f, 0.0f}) {
        origin->transform().setLocalScale({scale, scale, scale});
        world.step();
        EXPECT_LT(shownDistance(), last) << scale;
        last = shownDistance();
    }
    EXPECT_FLOAT_EQ(last, -1.5f);  // a closed sphere: no grey is drawn
}

TEST_F(WorldGreyTest, AnOriginRegistersOnceEvenWithAControllerOnAnInactiveObject) {
    // The controller's object is off before the origin starts, so registration must reach the
    // controller without relying on it being active.
    controller->gameObject().setActive(false);
    game::GreyOrigin* camp = addOrigin("Camp", {0, 0, 5}, 2, 0);
    world.step();
    ASSERT_EQ(controller->origins.size(), 1u);
    controller->registerNewGreyOrigin(*camp);
    EXPECT_EQ(controller->origins.size(), 1u);
    controller->gameObject().setActive(true);
    world.step();
    expectShown(camp);
}

TEST(WorldGreyOrigin, WithoutAControllerAnOriginSetsNothing) {
    // No fixture clears the globals here, and the checks below read a cleared global as 0 or null.
    Shader::clearGlobals();
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Lonely grey");
    object->transform().setLocalScale({4, 4, 4});
    object->addComponent<game::GreyOrigin>();
    world.step(3);
    EXPECT_FLOAT_EQ(Shader::getGlobalFloat("_GreyDistance"), 0.0f);
    EXPECT_FLOAT_EQ(Shader::getGlobalFloat("_FadeDistance"), 0.0f);
    EXPECT_EQ(Shader::getGlobalTexture("_GreyNoise"), nullptr);
}

TEST(WorldGreyContent, AControllerNamesItsTexturesAsAssets) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrel-grey-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder / "assets/textures");
    std::filesystem::create_directories(folder / "templates");
    std::ofstream(folder / "assets/textures/grey_noise.json") << R"({"pattern": "Noise", "size": 16, "cells": 4})";
    std::ofstream(folder / "assets/textures/grey_ramp.json") << R"({"pattern": "Ramp", "colors": ["#202830", "#d8d4cc"]})";
    std::ofstream(folder / "templates/camp.json") << R"({
      "id": "root", "name": "Camp",
      "components": [{"type": "WorldGreyController", "fields": {"fadeDistance": 3,
          "noise": {"asset": "textures/grey_noise"}, "colorsTexture": {"asset": "textures/grey_ramp"}}}],
      "children": [{"name": "Grey", "scale": [5, 5, 5], "components": [{"type": "GreyOrigin", "fields": {"priority": -2}}]}]
    })";
    engine::TypeRegistry types;
    // The template names its components by type, so the types must be in the registry before the
    // database loads it.
    engine::registerRenderTypes(types);
    game::registerFoundationTypes(types);
    game::registerPhysicsTypes(types);
    game::registerEnemiesTypes(types);
    engine::AssetDatabase database(folder, types);
    const engine::Template* camp = database.loadTemplate("camp");
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(camp->ready());

    testing_support::TestWorld world;
    engine::GameObject* copy = engine::instantiate(*camp, world.scene());
    ASSERT_NE(copy, nullptr);
    const auto* controller = copy->getComponent<game::WorldGreyController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->fadeDistance, 3.0f);
    // Equal pointers: the reference in the template and a direct load of the same name yield one
    // shared texture object.
    EXPECT_EQ(controller->noise, database.load<engine::TextureAsset>("textures/grey_noise"));
    ASSERT_NE(controller->colorsTexture, nullptr);
    EXPECT_EQ(controller->colorsTexture->pattern, engine::TextureAsset::Pattern::Ramp);
    const auto* origin = copy->transform().find("Grey")->gameObject().getComponent<game::GreyOrigin>();
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->priority, -2);
    std::filesystem::remove_all(folder);
}

}  // namespace
