// Pickups in play: the boy collects them once by touching them, a sucker draws them to him, what
// he collects reaches the save file and the next run, and a headstone's drop gives back his loss.
#include "game/world/pickup.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/audio/audio_effect.h"
#include "game/physics/damageable.h"
#include "game/physics/layer_probe.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"
#include "game/player/headstone.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/player_swipe_movement.h"
#include "game/world/pickup_look_at_camera.h"
#include "game/world/pickup_movement.h"
#include "game/world/pickup_sucker.h"
#include "game/world/spawn_drop.h"
#include "tests/game/world/inventory_world.h"

using world_test::InventoryWorld;

namespace {

engine::SphereCollider* trigger(engine::GameObject& object, float radius) {
    auto* sphere = object.addComponent<engine::SphereCollider>();
    sphere->setTrigger(true);
    sphere->setRadius(radius);
    return sphere;
}

// The level with a real boy: his body, health and movement on no ground (he stays where he is
// put), his pickup probe of radius 1 and a sucker of radius 4 that draws pickups to him.
struct BoyLevel : InventoryWorld {
    engine::GameObject* boyObject = world.create("Boy");
    game::Damageable* health = nullptr;
    game::Boy* boy = nullptr;
    game::PickupSucker* sucker = nullptr;
    const engine::Template* gem = content.loadTemplate("pickups/gem");
    const engine::Template* heart = content.loadTemplate("pickups/heart");

    BoyLevel() {
        boyObject->setLayer(*engine::Layers::fromName("Player"));
        boyObject->transform().setPosition({0, 5, 0});
        boyObject->addComponent<engine::Rigidbody>()->setUseGravity(false);
        boyObject->addComponent<engine::CapsuleCollider>()->setHeight(2);
        auto* body = boyObject->addComponent<game::Levitating>();
        body->pullToGroundOnStart = false;
        body->gravityModifier = 0;
        health = boyObject->addComponent<game::Damageable>();
        health->maxHealth = 300;
        health->setHealth(300);
        auto* swipe = boyObject->addComponent<game::PlayerSwipeMovement>();
        auto* press = boyObject->addComponent<game::PlayerDPadMovement>();
        boy = boyObject->addComponent<game::Boy>();
        boy->levitating = body;
        boy->health = health;
        boy->movement = swipe;
        boy->pressMovement = press;
        boy->levelManager = manager;
        boy->heartPickup = heartPickup;
        swipe->boy = boy;
        press->swipeMovement = swipe;
        press->levitating = body;

        const int triggerLayer = *engine::Layers::fromName("Trigger");
        const std::uint32_t pickups = engine::Layers::bit(*engine::Layers::fromName("Pickup"));
        engine::GameObject* probeObject = world.create("Pickups Probe", boyObject);
        probeObject->setLayer(triggerLayer);
        trigger(*probeObject, 1);
        auto* probe = probeObject->addComponent<game::LayerProbe>();
        probe->layerMask = pickups;
        boy->pickupsProbe = probe;

        engine::GameObject* suckerObject = world.create("Pickup Sucker", boyObject);
        suckerObject->setLayer(triggerLayer);
        trigger(*suckerObject, 4);
        auto* suckerProbe = suckerObject->addComponent<game::LayerProbe>();
        suckerProbe->layerMask = pickups;
        sucker = suckerObject->addComponent<game::PickupSucker>();
        sucker->probe = suckerProbe;
        sucker->setEnabled(false);
        sucker->setEnabled(true);  // registers with the probe now that it is set
        world.step();
    }

    // A copy of a pickup template floating (no gravity) at `at`.
    engine::GameObject* place(const engine::Template* pickup, const engine::Vector3& at, int count = 1) {
        EXPECT_NE(pickup, nullptr);
        engine::GameObject* copy = engine::instantiate(*pickup, world.scene());
        copy->transform().setPosition(at);
        copy->getComponent<engine::Rigidbody>()->setUseGravity(false);
        copy->getComponentInChildren<game::Pickup>()->amount = count;
        return copy;
    }
};

TEST(PickupCollecting, TheBoyWalkingIntoAPickupCollectsItOnce) {
    BoyLevel w;
    w.sucker->setEnabled(false);  // only his touch
    const engine::Ref<engine::GameObject> gem = w.place(w.gem, {6, 5, 0}, 0);  // a count of 0 counts 1
    w.world.step(5);
    EXPECT_TRUE(gem);  // out of his reach
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 0);
    w.boyObject->transform().setPosition({5.5f, 5, 0});
    w.world.step(5);
    EXPECT_FALSE(gem);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 1);
    // Its sound left it before it went, and plays on.
    engine::GameObject* sound = w.world.scene().find("Pickup Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().parent(), nullptr);
    EXPECT_TRUE(sound->getComponent<game::AudioEffect>()->isPlaying());
    ASSERT_EQ(w.world.audio().events(engine::NullAudio::EventType::Play).size(), 1u);
    EXPECT_EQ(w.world.audio().events(engine::NullAudio::EventType::Play)[0].clip, "pickup");
    w.world.step(30);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 1);
    // Shown in the item panel, with a flight from where he stood.
    EXPECT_EQ(w.manager->display.panels.back().countResource(w.gems), 1);
    ASSERT_FALSE(w.manager->display.flights.empty());
    EXPECT_LT((w.manager->display.flights[0].worldPoint - engine::Vector3(5.5f, 5, 0)).magnitude(), 0.05f);  // his body settles a little
}

TEST(PickupCollecting, PickupsInsideTheSuckerFlyToTheBoyAndAreCollected) {
    BoyLevel w;
    std::vector<engine::Ref<engine::GameObject>> gems;
    for (const engine::Vector3 at : {engine::Vector3(3, 5, 0), engine::Vector3(0, 7.5f, 2), engine::Vector3(-2, 5, -2)}) {
        gems.emplace_back(w.place(w.gem, at, 2));
    }
    const engine::Ref<engine::GameObject> far = w.place(w.gem, {9, 5, 0});
    w.world.step(3);
    for (const auto& gem : gems) {
        ASSERT_TRUE(gem);
        auto* movement = gem->getComponent<game::PickupMovement>();
        ASSERT_NE(movement, nullptr);  // on the root, not on the trigger child
        EXPECT_EQ(movement->target.get(), &w.sucker->gameObject());
    }
    EXPECT_EQ(far->getComponent<game::PickupMovement>(), nullptr);
    w.world.runFor(1.1);
    for (const auto& gem : gems) EXPECT_FALSE(gem);
    EXPECT_TRUE(far);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 6);
    EXPECT_EQ(w.boyObject->transform().position(), engine::Vector3(0, 5, 0));  // nothing shoved him
}

// A ring of gems under one object (an arena's reward): whichever collider of a gem the sucker
// meets first, its body's or its trigger's, only that gem flies; the ring and the gems beyond
// the sucker's reach stay where they were laid.
TEST(PickupCollecting, AGemOfARingFliesAloneAndLeavesTheRingWhereItWasLaid) {
    BoyLevel w;
    engine::GameObject* ring = w.world.create("Reward Ring");
    ring->transform().setPosition({6, 5, 0});
    std::vector<engine::Ref<engine::GameObject>> near;
    for (const engine::Vector3 at : {engine::Vector3(-3, 0, 0), engine::Vector3(-3.5f, 0, 1)}) {
        engine::GameObject* gem = w.place(w.gem, ring->transform().position() + at);
        gem->transform().setParent(&ring->transform(), true);
        near.emplace_back(gem);
    }
    engine::GameObject* farGem = w.place(w.gem, {9, 5, 0});
    farGem->transform().setParent(&ring->transform(), true);
    const engine::Ref<engine::GameObject> far(farGem);
    w.world.step(3);
    EXPECT_EQ(ring->getComponent<game::PickupMovement>(), nullptr);
    for (const auto& gem : near) {
        ASSERT_TRUE(gem);
        ASSERT_NE(gem->getComponent<game::PickupMovement>(), nullptr);
    }
    w.world.runFor(1.1);
    for (const auto& gem : near) EXPECT_FALSE(gem);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->getComponent<game::PickupMovement>(), nullptr);
    EXPECT_EQ(ring->transform().position(), engine::Vector3(6, 5, 0));
    EXPECT_LT((far->transform().position() - engine::Vector3(9, 5, 0)).magnitude(), 0.01f);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 2);
}

TEST(PickupCollecting, AHeartGivesBackHealthAndCountsNothing) {
    BoyLevel w;
    w.health->setHealth(120);
    const engine::Ref<engine::GameObject> heart = w.place(w.heart, {0.5f, 5, 0});
    w.world.step(3);
    EXPECT_FALSE(heart);
    EXPECT_EQ(w.health->health(), 220);
    EXPECT_TRUE(w.controller->collectedResources.elements.empty());
}

TEST(PickupCollecting, WhatTheBoyCollectsSurvivesARestart) {
    BoyLevel w;
    w.place(w.gem, {0.5f, 5, 0}, 3);
    w.world.step(3);
    ASSERT_EQ(w.controller->countCollectedResources(w.gems), 3);
    // The next run: nothing in memory, a new progress store, a new level.
    game::GameState::dropCurrentSaveData();
    auto fresh = std::make_unique<game::GameState>();
    w.configure(*fresh);
    w.manager->store = fresh.get();
    game::InventoryController* next = w.makeController();
    EXPECT_EQ(next->countCollectedResources(w.gems), 3);
}

TEST(PickupEvents, OnPickUpPlaysTheDetachedSoundFiresTheEventAndCollectsOnce) {
    BoyLevel w;
    engine::GameObject* gem = w.place(w.gem, {20, 5, 0});
    auto* pickup = gem->getComponentInChildren<game::Pickup>();
    int fired = 0;
    pickup->onPickup.add([&] { ++fired; });
    EXPECT_EQ(pickup->pickupRoot(), gem);
    EXPECT_TRUE(pickup->pickupEnabled());
    pickup->onPickUp();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(pickup->pickupEnabled());  // the boy ignores it from now on
    pickup->invokeEvents = false;
    pickup->onPickUp();
    EXPECT_EQ(fired, 1);
    // A pickup standing alone is its own root.
    auto* alone = w.world.create("Alone")->addComponent<game::Pickup>();
    EXPECT_EQ(alone->pickupRoot(), &alone->gameObject());
    EXPECT_EQ(alone->count(), 1);
    alone->amount = 5;
    EXPECT_EQ(alone->count(), 5);
    EXPECT_EQ(alone->blueprintWeapon(), nullptr);
}

TEST(PickupCollecting, AHeadstonesDropGivesBackWhatTheBoyLost) {
    BoyLevel w;
    w.sucker->setEnabled(false);
    w.controller->didCollectResources(w.gems, 40, false, {});
    engine::GameObject* stoneObject = w.world.create("Headstone");
    stoneObject->transform().setPosition({10, 2, 0});
    auto* stone = stoneObject->addComponent<game::Headstone>();
    auto* drop = stoneObject->addComponent<game::SpawnDrop>();
    stone->minPercentageLost = stone->maxPercentageLost = 0.5f;
    stone->percentageDropped = 1;
    stone->deathResources = {w.gems};
    stone->deathPickups = {w.gem};
    stone->retrieveSpawnDrop = engine::Ref<game::HeadstoneDrop>(drop);
    stone->activate(w.controller, nullptr);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 20);
    drop->spawnDrop();
    std::vector<game::Pickup*> dropped;
    for (const auto& root : w.world.scene().roots()) {
        if (root->alive() && root->name() == "Gem(Clone)") dropped.push_back(root->getComponentInChildren<game::Pickup>());
    }
    ASSERT_EQ(dropped.size(), 20u);
    for (game::Pickup* pickup : dropped) w.boy->onEnterPickup(*pickup);
    EXPECT_EQ(w.controller->countCollectedResources(w.gems), 40);
    EXPECT_EQ(w.stashOnDisk("gem"), 40);
}

TEST(PickupMovementTest, ArrivesWithinItsDurationAndFollowsAMovingTarget) {
    InventoryWorld w;
    engine::GameObject* goal = w.world.create("Goal");
    goal->transform().setPosition({10, 0, 0});
    auto* item = w.world.create("Item")->addComponent<game::PickupMovement>();
    item->duration = 0.5f;
    w.world.step(3);
    EXPECT_EQ(item->transform().position(), engine::Vector3::zero());  // no target, no flight
    item->moveTo(goal);
    w.world.step();
    const double started = *item->startTime;
    const float firstStep = item->transform().position().x;
    EXPECT_EQ(firstStep, 0);  // the first frame of the flight is its start
    w.world.runFor(0.25);
    EXPECT_GT(item->transform().position().x, 0);
    EXPECT_LT(item->transform().position().x, 10);
    goal->transform().setPosition({0, 0, 10});
    w.world.runFor(0.3);
    EXPECT_EQ(item->transform().position(), engine::Vector3(0, 0, 10));
    EXPECT_GE(w.world.time().time - started, 0.5);
    // Switched off, it takes no new target; a duration of 0 arrives at once.
    item->setEnabled(false);
    item->moveTo(nullptr);
    EXPECT_EQ(item->target.get(), goal);
    item->setEnabled(true);
    auto* quick = w.world.create("Quick")->addComponent<game::PickupMovement>();
    quick->duration = 0;
    quick->moveTo(goal);
    w.world.step();
    EXPECT_EQ(quick->transform().position(), engine::Vector3(0, 0, 10));
}

TEST(PickupLookAtCameraTest, FacesAlongTheCrossOfTheWayToTheCameraAndItsRight) {
    InventoryWorld w;
    auto* item = w.world.create("Item")->addComponent<game::PickupLookAtCamera>();
    item->transform().setPosition({1, 0, 2});
    w.world.step();
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(item->transform().rotation(), engine::Quaternion::identity()));
    engine::GameObject* eye = w.world.create("Main Camera");
    eye->setTag(engine::Camera::kMainCameraTag);
    eye->addComponent<engine::Camera>();
    eye->transform().setPosition({1, 8, -6});
    eye->transform().lookAt({1, 0, 2});
    w.world.step();
    const engine::Transform& camera = eye->transform();
    const engine::Vector3 expected =
        engine::Vector3::cross(camera.position() - item->transform().position(), camera.right()).normalized();
    const engine::Vector3 forward = item->transform().forward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4);
    EXPECT_NEAR(forward.y, expected.y, 1e-4);
    EXPECT_NEAR(forward.z, expected.z, 1e-4);
    // The camera's up is only a hint: the forward points nearly along it.
    const engine::Vector3 up = item->transform().up();
    EXPECT_NEAR(up.magnitude(), 1, 1e-4);
}

}  // namespace
