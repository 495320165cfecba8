// The game's own pickups: each template is a body that lands and turns to the camera, with a
// trigger child carrying its kind and its sound; the kinds count the resources they name.
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/core/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/audio/audio_effect.h"
#include "game/world/item_spawn.h"
#include "game/world/pickup.h"
#include "game/world/pickup_look_at_camera.h"
#include "tests/game/world/inventory_world.h"

namespace {

TEST(PickupContent, EveryTemplateIsABodyWithATriggerChildCarryingItsKindAndSound) {
    world_test::InventoryWorld w;
    struct Case {
        const char* path;
        const game::PickupType* kind;
        const game::ResourceType* resource;
    };
    for (const Case& c : {Case{"pickups/gem", w.gemPickup, w.gems}, Case{"pickups/imagination", w.imaginationPickup, w.imagination},
                          Case{"pickups/heart", w.heartPickup, nullptr}}) {
        SCOPED_TRACE(c.path);
        ASSERT_NE(c.kind, nullptr);
        EXPECT_EQ(c.kind->hasResource, c.resource);
        const engine::Template* made = w.content.loadTemplate(c.path);
        ASSERT_NE(made, nullptr);
        engine::GameObject* copy = engine::instantiate(*made, w.world.scene());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(engine::Layers::name(copy->layer()), "Pickup");
        EXPECT_NE(copy->getComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(copy->getComponent<game::ItemSpawn>(), nullptr);
        EXPECT_NE(copy->getComponent<game::PickupLookAtCamera>(), nullptr);
        auto* pickup = copy->getComponentInChildren<game::Pickup>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_NE(&pickup->gameObject(), copy);
        EXPECT_EQ(pickup->pickupRoot(), copy);
        EXPECT_EQ(pickup->type, c.kind);
        EXPECT_EQ(engine::Layers::name(pickup->gameObject().layer()), "Pickup");
        auto* sphere = pickup->gameObject().getComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger());
        ASSERT_NE(pickup->pickupSound.get(), nullptr);
        EXPECT_NE(pickup->pickupSound->sound, nullptr);
    }
    // Imagination is left behind when the level is; gems are carried on.
    EXPECT_TRUE(w.imagination->isEthereal);
    EXPECT_EQ(w.imagination->maxAmount, 100);
    EXPECT_FALSE(w.gems->isEthereal);
    EXPECT_LT(w.gems->maxAmount, 0);
}

}  // namespace
