/*
 * Checks what a headstone takes from the player, what the death screen then shows and how many
 * guards stay, and separately how a jump pad turns and withholds its force. The headstone tests
 * share one world, whose inventory and guard group record the last value they were given. The jump
 * pad test builds its own world with physics.
 */
#include "game/player/headstone.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/player/death_screen_ui.h"
#include "engine/core/layers.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/physics/layer_probe.h"
#include "game/physics/levitating.h"
#include "game/player/jump_trigger.h"
#include "game/player/player_level.h"
#include "game/state/resource_type.h"
#include "tests/support/test_world.h"

namespace {

struct Inventory : game::PlayerInventory {
    int collected = 0;
    // Starts at -1 so that a call removing 0 can be told from no call at all; the tests below
    // expect both.
    int removed = -1;
    void didCollectResources(const game::ResourceType*, int, bool, const engine::Vector3&) override {}
    // The same count is returned whatever kind is asked for.
    int countCollectedResources(const game::ResourceType*) const override { return collected; }
    void removeResource(const game::ResourceType*, int amount) override { removed = amount; }
};

struct Group : engine::Component, game::GuardGroup {
    // Starts at a number no test expects, so a group that was never told its placeholders fails
    // the check.
    size_t placeholders = 99;
    void setPlaceholders(const std::vector<engine::Ref<engine::GameObject>>& list) override { placeholders = list.size(); }
};

TEST(HeadstoneGuards, DigitsOfTheLossPlusOneClampedToFive) {
    // Cases sit on both sides of the powers of ten. A loss of 0 counts as no digits and gives 1,
    // while 123456 would give 7 and is held at 5.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {9, 2}, {10, 3}, {99, 3}, {100, 4}, {999, 4}, {1000, 5}, {123456, 5}};
    for (auto [lost, guards] : cases) EXPECT_EQ(game::Headstone::guardsFor(lost), guards) << lost;
}

struct HeadstoneWorld {
    // Must stay the first member: the initialisers below run in declaration order and create their
    // objects through it.
    testing_support::TestWorld world;
    game::ResourceType gems;
    engine::GameObject* screenObject = world.create("DeathScreen");
    engine::GameObject* frame = world.create("Frame", screenObject);
    engine::Text* label = world.create("Label", frame)->addComponent<engine::Text>();
    game::DeathScreenUI* screen = screenObject->addComponent<game::DeathScreenUI>();
    engine::GameObject* stoneObject = world.create("Headstone");
    game::Headstone* stone = stoneObject->addComponent<game::Headstone>();
    Group* group = stoneObject->addComponent<Group>();
    std::vector<engine::GameObject*> guards;
    Inventory inventory;

    HeadstoneWorld() {
        gems.id = "gem";
        gems.textColour = engine::Color(1, 0.5f, 0, 1);
        screen->resourceText = label;
        stone->deathResources = {&gems};
        // Equal bounds pin the share to a quarter, so the expected loss is exact.
        stone->minPercentageLost = stone->maxPercentageLost = 0.25f;
        stone->guardGroup = group;
        // Six is one more than the highest guard count, so even the largest loss leaves one over.
        for (int i = 0; i < 6; ++i) {
            guards.push_back(world.create("Guard" + std::to_string(i)));
            stone->enemyGuards.push_back(guards.back());
        }
    }
};

TEST(HeadstoneActivate, TakesAShareShowsItAndPicksGuards) {
    HeadstoneWorld w;
    w.inventory.collected = 41;
    w.stone->activate(&w.inventory, w.screen);
    EXPECT_EQ(w.inventory.removed, 11);  // ceiling of a quarter of 41
    EXPECT_EQ(w.label->text(), "<color=#FF8000>11</color><sprite name=gem>");
    EXPECT_TRUE(w.frame->activeSelf());
    // A loss of 11 has two digits, so three guards stay: indices 0 to 2 live on and 3 is the first
    // to go.
    EXPECT_EQ(w.group->placeholders, 3u);
    EXPECT_TRUE(w.guards[2]->alive());
    EXPECT_FALSE(w.guards[3]->alive());
}

TEST(HeadstoneActivate, NothingCollectedLosesNothingAndLeavesOneGuard) {
    HeadstoneWorld w;
    w.stone->activate(&w.inventory, w.screen);
    // The removal is still called, with 0, when nothing was collected.
    EXPECT_EQ(w.inventory.removed, 0);
    EXPECT_EQ(w.label->text(), "");
    EXPECT_FALSE(w.frame->activeSelf());
    EXPECT_EQ(w.group->placeholders, 1u);
}

TEST(HeadstoneActivate, TooFewPlaceholdersOrNoResourcesDoNotReachOutOfRange) {
    HeadstoneWorld w;
    w.stone->enemyGuards.resize(2);
    // 5000 asks for five guards, but the list holds two, so the group gets two.
    w.stone->scaleDifficulty(5000);
    EXPECT_EQ(w.group->placeholders, 2u);
    w.stone->deathResources.clear();
    w.inventory.collected = 50;
    w.stone->activate(&w.inventory, w.screen);
    // Without a resource kind the inventory is never asked to remove anything, although it holds
    // 50, and the guards fall to the count for no loss.
    EXPECT_EQ(w.inventory.removed, -1);
    EXPECT_EQ(w.group->placeholders, 1u);
}

TEST(JumpTriggerForce, IsTurnedAsADirectionWhereverTheBodyStands) {
    testing_support::TestWorld world(testing_support::TestWorld::withPhysics);
    auto* pad = world.create("Pad");
    pad->transform().setPosition({100, 0, 50});
    // A quarter turn about y carries +z to +x, so {0, 10, 5} becomes {5, 10, 0}. The pad stands
    // away from the origin so that turning the force as a point would add its position and show
    // up.
    pad->transform().setRotation(engine::Quaternion::euler(0, 90, 0));
    auto* probe = pad->addComponent<game::LayerProbe>();
    probe->layerMask = engine::Layers::kAll;
    auto* jump = pad->addComponent<game::JumpTrigger>();
    jump->force = {0, 10, 5};

    auto* boy = world.create("Boy");
    boy->transform().setPosition({103, 0, 48});
    boy->addComponent<engine::Rigidbody>()->setUseGravity(false);
    boy->addComponent<engine::CapsuleCollider>();
    auto* body = boy->addComponent<game::Levitating>();
    body->pullToGroundOnStart = false;
    auto* collider = world.create("Collider", boy)->addComponent<engine::BoxCollider>();
    world.step();

    // What the body is already being pushed with decides: under half the pad's force (11.18) it
    // is pushed, from half on it is not.
    struct Case {
        engine::Vector3 already;
        bool pushed;
    };
    // Half of 11.18 is 5.59, so 5 is under it and 6 over. The last case has length 5.83 but only
    // about 1.3 along the push, so it shows that the whole length counts.
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{0, 5, 0}, true}, Case{{0, 6, 0}, false}, Case{{3, 0, -5}, false}}) {
        // Forces from the previous case would otherwise add to the length and the count.
        body->outsideForces.clear();
        if (c.already.sqrMagnitude() > 0) body->addForce(c.already);
        probe->onTriggerEnter(*collider);  // as the physics reports it
        ASSERT_EQ(body->outsideForces.size(), (c.already.sqrMagnitude() > 0 ? 1u : 0u) + (c.pushed ? 1u : 0u));
        if (!c.pushed) continue;
        // The pad's push is last because any earlier force was added before the trigger call.
        const engine::Vector3 push = body->outsideForces.back().force;
        EXPECT_NEAR(push.x, 5, 1e-4);
        EXPECT_NEAR(push.y, 10, 1e-4);
        EXPECT_NEAR(push.z, 0, 1e-4);
    }
}

}  // namespace
