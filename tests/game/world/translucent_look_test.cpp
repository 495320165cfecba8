// The see-through look: the renderer draws with an unlit material of the colour, after the opaque
// scene, without shadows, from both sides when asked.
#include "game/world/translucent_look.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/test_world.h"

namespace {

TEST(TranslucentLook, TheRendererDrawsSeeThroughInTheColour) {
    struct Case {
        bool twoSided;
        float cull;
    };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {
        SCOPED_TRACE(c.twoSided);
        testing_support::TestWorld world;
        engine::GameObject* sphere = world.create("Sphere");
        sphere->setActive(false);  // as the force field's sphere waits
        auto* renderer = sphere->addComponent<engine::MeshRenderer>();
        auto* look = sphere->addComponent<game::TranslucentLook>();
        look->color = {0.2f, 0.4f, 0.6f, 0.3f};
        look->twoSided = c.twoSided;
        sphere->setActive(true);
        world.step();
        const engine::Material* material = renderer->sharedMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->color(), look->color);
        EXPECT_GT(material->renderQueue(), 2500);  // the transparent queues blend
        EXPECT_EQ(material->getFloat("_Cull"), c.cull);
        EXPECT_EQ(renderer->shadowCastingMode(), engine::Renderer::ShadowCasting::Off);
    }
}

}  // namespace
