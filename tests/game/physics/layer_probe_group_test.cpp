// LayerProbeGroup: one event when every member probe has something inside.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "game/physics/layer_probe_group.h"
#include "game/physics/physics_types.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::LayerProbe;
using game::LayerProbeGroup;
using physics_tests::PhysicsTest;
using physics_tests::TemporaryFolder;

namespace {

// Checks a group that watches several probes and raises one event when an entry finds all of them
// occupied. The fixture builds two box probes ten units apart and a group listing both, and counts
// the event in a shared counter. Tests set ball positions directly, then step the world, because
// the probes notice a move only during a step; after that they compare the counter and the
// per-probe flags. The final test takes another path: it builds the same arrangement from a JSON
// template in its own world and checks the references and the event wiring.
const Vector3 kLeftPlate{0, 0, 0};
const Vector3 kRightPlate{10, 0, 0};
const Vector3 kAway{0, 50, 0};

// Two pressure plates (probes on their own objects, listening to layer 3) and a group over both.
class LayerProbeGroupTest : public PhysicsTest {
protected:
    void SetUp() override {
        left = probe("Left", kLeftPlate, Vector3(2, 2, 2), Layers::bit(3));
        right = probe("Right", kRightPlate, Vector3(2, 2, 2), Layers::bit(3));
        group = object("Group")->addComponent<LayerProbeGroup>();
        // With this left on, the list set below would be replaced by the probes on the group's own
        // object. It has to be set before the first step, which is when the group starts.
        group->useProbesOnSelf = false;
        // The flags in triggered follow this order: index 0 is the left plate, index 1 the right.
        group->layerProbes = {Ref<LayerProbe>(left), Ref<LayerProbe>(right)};
        group->allTriggeredEvent.add([this] { ++fired; });
    }
    // A ball on layer 3, away from both plates.
    SphereCollider* crate(const std::string& name) { return ball(name, kAway, 0.5f, 3); }
    static void moveTo(SphereCollider* body, const Vector3& place) { body->transform().setPosition(place); }

    LayerProbe* left = nullptr;
    LayerProbe* right = nullptr;
    LayerProbeGroup* group = nullptr;
    // Each test gets a fresh fixture and so starts from 0; tests that loop over cases reset it
    // themselves.
    int fired = 0;
};

}  // namespace

TEST_F(LayerProbeGroupTest, FiresWhenTheSecondPlateIsTakenAndAgainOnEachNewEntry) {
    SphereCollider* first = crate("First");
    SphereCollider* second = crate("Second");
    step();
    EXPECT_EQ(group->triggered, (std::vector<bool>{false, false}));

    moveTo(first, kLeftPlate);
    step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(group->triggered, (std::vector<bool>{true, false}));

    moveTo(second, kRightPlate);
    step(3);  // staying on the plate fires nothing more
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(group->triggered, (std::vector<bool>{true, true}));

    moveTo(second, kAway);
    step();
    EXPECT_EQ(group->triggered, (std::vector<bool>{true, false}));
    EXPECT_EQ(fired, 1);  // leaving fires nothing
    // First still holds the left plate, so this one re-entry is enough for a second event.
    moveTo(second, kRightPlate);
    step();
    EXPECT_EQ(fired, 2);

    // A third crate joining a plate that is already held is an entry that finds both taken.
    SphereCollider* third = crate("Third");
    // Lets the third ball exist outside first, so that the move below is a real entry.
    step();
    moveTo(third, kLeftPlate + Vector3(0.3f, 0, 0));
    step();
    EXPECT_EQ(fired, 3);
}

TEST_F(LayerProbeGroupTest, DisablingItselfAfterTheEventAndSwitchedOffGroups) {
    struct Case {
        const char* what;
        // Also governs deactivation: the "events off" row asks for disableSelfOnTrigger, yet its
        // object stays active because no event went out.
        bool invokeEvents;
        bool disableSelfOnTrigger;
        bool switchedOff;
        // Events expected after both plates are first taken; the count after the second entry is
        // derived from it further down.
        int fired;
        bool activeAfter;
    };
    const Case cases[] = {
        {"fires and stays", true, false, false, 1, true},
        {"fires and deactivates", true, true, false, 1, false},
        {"events off", false, true, false, 0, true},
        {"component switched off", true, true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fired = 0;
        group->invokeEvents = c.invokeEvents;
        group->disableSelfOnTrigger = c.disableSelfOnTrigger;
        // All rows share one group, and the second row leaves its object deactivated, so it has to
        // be woken before the next row.
        group->gameObject().setActive(true);
        group->setEnabled(!c.switchedOff);
        SphereCollider* a = crate("A");
        SphereCollider* b = crate("B");
        step();
        moveTo(a, kLeftPlate);
        moveTo(b, kRightPlate);
        // Both balls arrive in the same step, and that still makes one event, not two.
        step();
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(group->gameObject().activeSelf(), c.activeAfter);
        // Out and in again: a group that deactivated itself hears nothing more.
        moveTo(b, kAway);
        step();
        moveTo(b, kRightPlate);
        step();
        // The first row fires again and reaches 2, the second stays at 1 because its object is
        // inactive, and the last two stay at 0.
        EXPECT_EQ(fired, c.fired == 0 ? 0 : (c.activeAfter ? 2 : 1));
        // Empties the plates for the next row; a ball left behind would already hold one of them.
        destroy(&a->gameObject());
        destroy(&b->gameObject());
        step();
    }
}

// No exit is reported for an occupant that is destroyed or switched off; the plate it stood on
// no longer counts as taken all the same.
TEST_F(LayerProbeGroupTest, AnOccupantThatWentAwayWithoutAnExitDoesNotCount) {
    for (bool destroyIt : {true, false}) {
        SCOPED_TRACE(destroyIt ? "destroyed" : "deactivated");
        fired = 0;
        SphereCollider* first = crate("First");
        SphereCollider* second = crate("Second");
        step();
        moveTo(first, kLeftPlate);
        step();
        if (destroyIt) {
            destroy(&first->gameObject());
        } else {
            first->gameObject().setActive(false);
        }
        moveTo(second, kRightPlate);
        step();
        // Had the left plate still counted as taken, the second ball's entry would have fired
        // here.
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(group->triggered, (std::vector<bool>{false, true}));
        // In the destroyed round this pointer is already dead, so only the deactivated ball is
        // cleaned up here.
        if (!destroyIt) destroy(&first->gameObject());
        destroy(&second->gameObject());
        step();
    }
}

TEST_F(LayerProbeGroupTest, AMemberThatKeepsNoListIsReportedAndNeverCounts) {
    // Set before the first step because the group checks its members when it starts.
    right->keepListOfObjectsInside = false;
    step();  // the group starts
    EXPECT_TRUE(world.log().contains(
        "LayerProbeGroup: the probe on 'Right' does not keep its list of objects inside, so it never counts as occupied"));
    SphereCollider* a = crate("A");
    SphereCollider* b = crate("B");
    step();
    moveTo(a, kLeftPlate);
    moveTo(b, kRightPlate);
    step(2);
    EXPECT_EQ(fired, 0);
    // Ball B does stand on the right plate, but occupancy is read from the probe's list, so that
    // flag stays false and the event can't fire. The left plate is still tracked as usual.
    EXPECT_EQ(group->triggered, (std::vector<bool>{true, false}));
}

// With useProbesOnSelf the members are the probes on the group's own object, whatever was listed.
TEST_F(LayerProbeGroupTest, UsesTheProbesOnItsOwnObject) {
    engine::BoxCollider* volume = box("Gate", Vector3(-10, 0, 0), Vector3(2, 2, 2));
    volume->setTrigger(true);
    GameObject& gate = volume->gameObject();
    // Both probes share the one trigger volume and differ only in their layer mask, so a single
    // ball can occupy just one of them.
    auto* forLayer3 = gate.addComponent<LayerProbe>();
    forLayer3->layerMask = Layers::bit(3);
    forLayer3->keepListOfObjectsInside = true;
    auto* forLayer4 = gate.addComponent<LayerProbe>();
    forLayer4->layerMask = Layers::bit(4);
    forLayer4->keepListOfObjectsInside = true;
    auto* own = gate.addComponent<LayerProbeGroup>();
    own->layerProbes = {Ref<LayerProbe>(left)};  // replaced by the own probes
    int ownFired = 0;
    own->allTriggeredEvent.add([&] { ++ownFired; });
    step();
    // An assertion rather than an expectation, since the next lines index into the list. The
    // members appear in the order the components were added.
    ASSERT_EQ(own->layerProbes.size(), 2u);
    EXPECT_EQ(own->layerProbes[0].get(), forLayer3);
    EXPECT_EQ(own->layerProbes[1].get(), forLayer4);

    ball("Three", Vector3(-10, 0, 0), 0.5f, 3);
    step();
    EXPECT_EQ(ownFired, 0);
    // The layer 3 ball is still inside, so this entry on layer 4 completes the pair.
    ball("Four", Vector3(-10.2f, 0, 0), 0.5f, 4);
    step();
    EXPECT_EQ(ownFired, 1);
}

TEST(LayerProbeGroupContent, ATemplateSetsItsMembersAndItsEvent) {
    TemporaryFolder folder;
    // The refs name ids of children that are declared further down, so they can be resolved only
    // once the whole template is known.
    folder.write("templates/plates.json", R"({
      "id": "root", "name": "Plates",
      "components": [
        {"type": "LayerProbeGroup", "id": "group", "fields": {
          "useProbesOnSelf": false, "disableSelfOnTrigger": true, "invokeEvents": true,
          "layerProbes": [{"ref": "left"}, {"ref": "right"}],
          "allTriggeredEvent": [{"target": "door", "operation": "setActive", "argument": false}]}}
      ],
      "children": [
        {"id": "left", "name": "Left", "components": [{"type": "LayerProbe", "fields": {"keepListOfObjectsInside": true}}]},
        {"id": "right", "name": "Right", "components": [{"type": "LayerProbe", "fields": {"keepListOfObjectsInside": true}}]},
        {"id": "door", "name": "Door"}
      ]
    })");
    TypeRegistry types;
    // The types have to be registered before the template is loaded, as its components are given
    // by type name.
    game::registerPhysicsTypes(types);
    AssetDatabase database(folder.path(), types);
    const Template* plates = database.loadTemplate("plates");
    ASSERT_NE(plates, nullptr);
    ASSERT_TRUE(plates->ready());

    testing_support::TestWorld world;
    GameObject* copy = instantiate(*plates, world.scene());
    ASSERT_NE(copy, nullptr);
    auto* group = copy->getComponent<LayerProbeGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->useProbesOnSelf);
    EXPECT_TRUE(group->disableSelfOnTrigger);
    ASSERT_EQ(group->layerProbes.size(), 2u);
    // The references must point at the children of this copy, so that a group made from the
    // template watches its own probes.
    EXPECT_EQ(group->layerProbes[0].get(), copy->transform().find("Left")->gameObject().getComponent<LayerProbe>());
    EXPECT_EQ(group->layerProbes[1].get(), copy->transform().find("Right")->gameObject().getComponent<LayerProbe>());
    GameObject& door = copy->transform().find("Door")->gameObject();
    // Invoked directly, with no ball or step, so this checks only that the template's listener
    // reaches the copy's door.
    group->allTriggeredEvent.invoke();
    EXPECT_FALSE(door.activeSelf());
}
