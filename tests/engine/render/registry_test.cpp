/*
 * Tests the static lists of lights, cameras and renderers, which components join when enabled and
 * leave when disabled, deactivated or destroyed. The lists outlive a single world, so they must
 * also drop components whose world was torn down without the usual callbacks.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

TEST(RenderRegistry, ListsWhatIsEnabledInEnableOrder) {
    TestWorld world;
    Light* a = world.create("A")->addComponent<Light>();
    Light* b = world.create("B")->addComponent<Light>();
    MeshRenderer* renderer = world.create("R")->addComponent<MeshRenderer>();
    EXPECT_EQ(Light::allLights(), (std::vector<Light*>{a, b}));
    EXPECT_EQ(Renderer::allRenderers(), (std::vector<Renderer*>{renderer}));

    a->setEnabled(false);
    EXPECT_EQ(Light::allLights(), (std::vector<Light*>{b}));
    // Enabling again adds the light at the end, so the order follows the latest enabling and not
    // creation.
    a->setEnabled(true);
    EXPECT_EQ(Light::allLights(), (std::vector<Light*>{b, a}));
    b->gameObject().setActive(false);
    EXPECT_EQ(Light::allLights(), (std::vector<Light*>{a}));
    destroy(&renderer->gameObject());
    EXPECT_TRUE(Renderer::allRenderers().empty());
}

TEST(RenderRegistry, SkipsComponentsOfAnEngineTornDownWhole) {
    {
        // The optional lets the first world be destroyed at a chosen moment, before the second is
        // created.
        std::optional<TestWorld> old(std::in_place);
        old->create("Lamp")->addComponent<Light>();
        old->create("Camera")->addComponent<Camera>();
        ASSERT_EQ(Light::allLights().size(), 1u);
        old.reset();  // no onDisable runs for its objects
    }
    TestWorld world;
    EXPECT_TRUE(Light::allLights().empty());
    EXPECT_TRUE(Camera::allCameras().empty());
    Light* fresh = world.create("Lamp")->addComponent<Light>();
    EXPECT_EQ(Light::allLights(), (std::vector<Light*>{fresh}));
}
