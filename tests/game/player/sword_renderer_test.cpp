// The sword's glow: its material and its trail.
#include "game/player/sword_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

namespace {

// Checks that the glow switches the mesh's material and the trail object together, and that the
// component finds both by itself when its object becomes active.
TEST(SwordRenderer, GlowingSwapsTheMaterialAndShowsTheTrailFoundAmongTheChildren) {
    testing_support::TestWorld world;
    engine::GameObject* sword = world.create("Sword");
    // The sword stays inactive while it is put together, so the component looks for its parts only
    // once the children and materials are in place.
    sword->setActive(false);
    auto* renderer = sword->addComponent<engine::MeshRenderer>();
    sword->addComponent<engine::ParticleSystem>();  // the sword's own sparks are not its trail
    engine::GameObject* trailObject = world.create("Trail", world.create("Tip", sword));
    // The trail starts inactive and two levels down, so the search must include inactive objects
    // and grandchildren.
    trailObject->setActive(false);
    auto* trail = trailObject->addComponent<engine::ParticleSystem>();
    auto* look = sword->addComponent<game::SwordRenderer>();
    look->normalMaterial = std::make_shared<engine::Material>();
    look->glowMaterial = std::make_shared<engine::Material>();
    sword->setActive(true);
    ASSERT_EQ(look->renderer.get(), renderer);
    ASSERT_EQ(look->trail.get(), trail);

    look->setGlow(true);
    EXPECT_EQ(renderer->sharedMaterial(), look->glowMaterial.get());
    EXPECT_TRUE(trailObject->activeSelf());
    EXPECT_TRUE(sword->activeSelf());
    look->setGlow(false);
    EXPECT_EQ(renderer->sharedMaterial(), look->normalMaterial.get());
    EXPECT_FALSE(trailObject->activeSelf());
}

}  // namespace
