// A weapon blueprint lying in the level: the boy who collects it unlocks its weapon.
#include "game/player/weapon_blueprint.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_filter.h"
#include "engine/render/primitive_mesh.h"
#include "game/player/boy.h"
#include "game/state/pickup_type.h"
#include "game/state/weapon.h"
#include "game/world/pickup.h"
#include "tests/game/world/inventory_world.h"

namespace {

// Follows a blueprint from being given its weapon to being collected. setWeapon() puts the
// weapon's mesh on the shape and makes the weapon available through the pickup on the child
// object, so meshFilter and pickupObject are linked before it is called. The boy then enters the
// pickup and the weapon is unlocked in the store.
TEST(WeaponBlueprint, TheBoyCollectingItsPickupUnlocksTheWeaponItWasGiven) {
    world_test::InventoryWorld w;
    game::Weapon ember;
    ember.id = "ember_blade";
    ember.mesh = std::make_shared<engine::Mesh>(engine::PrimitiveMesh::cube());
    w.store->weapons = {&ember};
    game::PickupType blueprintKind;

    engine::GameObject* plan = w.world.create("Blueprint");
    auto* shape = plan->addComponent<engine::MeshFilter>();
    auto* blueprint = plan->addComponent<game::WeaponBlueprint>();
    blueprint->meshFilter = shape;
    engine::GameObject* pickupObject = w.world.create("Pickup", plan);
    auto* pickup = pickupObject->addComponent<game::Pickup>();
    pickup->type = &blueprintKind;
    blueprint->pickupObject = pickupObject;
    EXPECT_EQ(pickup->blueprintWeapon(), nullptr);

    // What an arena does with its last reward.
    game::ArenaBlueprint& reward = *blueprint;
    reward.setWeapon(&ember);
    EXPECT_EQ(reward.pickup(), pickupObject);
    EXPECT_EQ(blueprint->getAwardedWeapon(), &ember);
    EXPECT_EQ(shape->sharedMesh(), ember.mesh.get());
    EXPECT_EQ(pickup->blueprintWeapon(), &ember);

    auto* boy = w.world.create("Boy")->addComponent<game::Boy>();
    boy->gameState = w.store.get();
    // This is the same PickupType object that the pickup carries, so the two match by address.
    boy->weaponBlueprint = &blueprintKind;
    boy->onEnterPickup(*pickup);
    game::GameState::dropCurrentSaveData();  // what the file holds
    EXPECT_TRUE(w.store->player().isWeaponUnlocked(ember));
    const engine::Ref<engine::GameObject> collected(plan);
    // The Ref is taken while the plan can still be named; after this step it must be empty.
    w.world.step();
    EXPECT_FALSE(collected);
}

}  // namespace
