/*
 * Walks a kinematic body through a trigger box with the physics running and checks which of the
 * trigger's two actions run. Both actions write to one journal, so comparing it checks their order
 * as well as how often each ran. A test sets the layer mask, or leaves it at its default, before
 * the walk.
 */
#include "game/player/boy_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace {

using game::BoyTrigger;

constexpr int kBoyLayer = 9;
constexpr int kOtherLayer = 10;

// A trigger volume at the origin and a body that walks through it by physics.
struct TriggerWorld {
    testing_support::TestWorld world{testing_support::TestWorld::withPhysics};
    BoyTrigger* trigger = nullptr;
    engine::GameObject* visitor = nullptr;
    std::vector<std::string> journal;

    explicit TriggerWorld(int visitorLayer) {
        engine::GameObject* volume = world.create("Trigger");
        auto* box = volume->addComponent<engine::BoxCollider>();
        box->setSize({2, 2, 2});
        box->setTrigger(true);
        trigger = volume->addComponent<BoyTrigger>();
        // The actions capture this, so a TriggerWorld must stay where it was built and not be
        // copied or moved.
        trigger->onEnter.add([this] { journal.push_back("enter"); });
        trigger->onExit.add([this] { journal.push_back("exit"); });

        visitor = world.create("Visitor");
        visitor->setLayer(visitorLayer);
        visitor->transform().setPosition({0, 0, -5});
        auto* body = visitor->addComponent<engine::Rigidbody>();
        body->setKinematic(true);
        visitor->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    }

    void passThrough() {
        // Physics has to step at each stop: without the steps at the origin the body would jump
        // from -5 to 5 and never overlap the box.
        world.step(3);
        visitor->transform().setPosition({0, 0, 0});
        world.step(3);
        visitor->transform().setPosition({0, 0, 5});
        world.step(3);
    }
};

TEST(BoyTrigger, AMaskedLayerRunsTheEnterAndExitActions) {
    TriggerWorld w(kBoyLayer);
    w.trigger->layerMask = 1u << kBoyLayer;
    w.passThrough();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"enter", "exit"}));
}

TEST(BoyTrigger, OtherLayersAreIgnored) {
    TriggerWorld w(kOtherLayer);
    w.trigger->layerMask = 1u << kBoyLayer;
    w.passThrough();
    EXPECT_TRUE(w.journal.empty());
}

TEST(BoyTrigger, AnEmptyMaskLetsEveryLayerThrough) {
    TriggerWorld w(kOtherLayer);
    // The mask is deliberately left unset here.
    w.passThrough();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
