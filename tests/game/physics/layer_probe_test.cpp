// LayerProbe: which reports reach its listeners, when, in what order, and what its list of
// objects inside holds.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::LayerProbe;
using physics_tests::Journal;
using physics_tests::PhysicsTest;
using physics_tests::ProbeLog;
using physics_tests::Slide;

namespace {

// Checks what a single probe reports and what it lists as inside. The fixture puts a gate at the
// origin and registers a log component that writes each report, prefixed with its frame number,
// into a shared journal. Tests move, disable or destroy balls, step the world, and compare the
// journal and the list with exact expectations. Frame numbers keep counting when the journal is
// cleared, so every step taken during setup shifts the numbers expected later.
class LayerProbeTest : public PhysicsTest {
protected:
    // A 2 x 2 x 2 gate at the origin listening to layer 3; ball and gate overlap while |x| < 1.5.
    void SetUp() override {
        gate = probe("Gate", Vector3::zero(), Vector3(2, 2, 2), Layers::bit(3));
        log = gate->gameObject().addComponent<ProbeLog>(journal);
        gate->registerCallback(log);
    }
    // Dereferences the list, so it may be used only while the gate keeps one. An empty reference
    // becomes "<gone>", which makes a stale entry show up in a comparison.
    std::vector<std::string> inside() const {
        std::vector<std::string> names;
        for (const Ref<GameObject>& entry : *gate->objectsInside()) names.push_back(entry ? entry->name() : "<gone>");
        return names;
    }
    // Puts a ball on layer 3 inside the gate and lets one step find it.
    SphereCollider* ballInside(const std::string& name = "Ball") {
        SphereCollider* made = ball(name, Vector3(0.2f, 0, 0), 0.5f, 3);
        step();
        // Drops the enter report, so tests see only what follows. In a fresh world this used up
        // frame 1, and the next report carries a 2.
        journal.clear();
        return made;
    }

    LayerProbe* gate = nullptr;
    ProbeLog* log = nullptr;
    Journal journal;
};

}  // namespace

// After frame n the ball is at x = -3.1 + 0.3 n: first inside at frame 6, last inside at 15, out at 16.
TEST_F(LayerProbeTest, EntersInTheStepOfContactAndLeavesInTheStepOfSeparation) {
    SphereCollider* moving = ball("Ball", Vector3(-3.1f, 0, 0), 0.5f, 3);
    moving->gameObject().addComponent<Slide>(Vector3(0.3f, 0, 0));
    std::vector<size_t> listed;
    // The ball is at -1.6 in frame 5, -1.3 in frame 6, 1.4 in frame 15 and 1.7 in frame 16. The
    // 17th step shows that nothing follows the exit.
    for (int i = 0; i < 17; ++i) {
        step();
        // Index i holds the size after frame i + 1, hence listed[5] for frame 6.
        listed.push_back(gate->objectsInside()->size());
    }
    Journal expected{"6 enter(Ball)"};
    for (int f = 7; f <= 15; ++f) expected.push_back(std::to_string(f) + " stay(Ball)");
    expected.push_back("16 exit(Ball)");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(listed[4], 0u);   // frame 5
    EXPECT_EQ(listed[5], 1u);   // frame 6
    EXPECT_EQ(listed[14], 1u);  // frame 15
    EXPECT_EQ(listed[15], 0u);  // frame 16
}

TEST_F(LayerProbeTest, ABodyThatStartsInsideEntersInTheFirstStep) {
    ball("Ball", Vector3(0.2f, 0, 0), 0.5f, 3);
    step(2);
    // The step that reports the enter does not report a stay as well.
    EXPECT_EQ(journal, (Journal{"1 enter(Ball)", "2 stay(Ball)"}));
    EXPECT_EQ(inside(), std::vector<std::string>{"Ball"});
}

TEST_F(LayerProbeTest, AColliderSwitchedOffInsideLeavesInTheNextStep) {
    SphereCollider* inner = ballInside();
    inner->setEnabled(false);
    // The exit comes in frame 2; the further step shows that it is not repeated.
    step(2);
    EXPECT_EQ(journal, (Journal{"2 exit(Ball)"}));
    EXPECT_TRUE(gate->objectsInside()->empty());
}

// Reports that come while the probe is switched off are ignored; a collider whose exit was missed
// that way and that enters again is still listed once.
TEST_F(LayerProbeTest, AProbeSwitchedOffHearsNothingAndKeepsOneEntryPerCollider) {
    SphereCollider* inner = ballInside();
    gate->setEnabled(false);
    inner->transform().setPosition(Vector3(5, 0, 0));
    // Frames 2 and 3 pass unheard, so the re-entry below is reported in frame 4.
    step(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(inside(), std::vector<std::string>{"Ball"});  // no exit was heard

    gate->setEnabled(true);
    inner->transform().setPosition(Vector3(0.2f, 0, 0));
    step();
    EXPECT_EQ(journal, (Journal{"4 enter(Ball)"}));
    EXPECT_EQ(inside(), std::vector<std::string>{"Ball"});
    inner->transform().setPosition(Vector3(5, 0, 0));
    step();
    // One exit clears the list, which would fail if the re-entry had added a second entry for the
    // same collider.
    EXPECT_TRUE(gate->objectsInside()->empty());
}

TEST_F(LayerProbeTest, OnlyLayersInTheMaskCountUpToBit31) {
    // The highest bit of a 32-bit mask, 0x80000000, which has to be handled as unsigned.
    gate->layerMask = Layers::bit(31);
    int events = 0;
    gate->probeEnterEvent.add([&](GameObject*) { ++events; });
    ball("Thirty", Vector3(0.2f, 0, 0), 0.5f, 30);
    // Both balls overlap the gate, so only their layers can tell them apart.
    ball("ThirtyOne", Vector3(-0.2f, 0, 0), 0.5f, 31);
    step();
    EXPECT_EQ(journal, (Journal{"1 enter(ThirtyOne)"}));
    EXPECT_EQ(inside(), std::vector<std::string>{"ThirtyOne"});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(gate->getLayerMask(), 0x80000000u);
}

TEST_F(LayerProbeTest, ListenersAreCalledOnceInOrderThenFunctionsThenEvents) {
    Journal order;
    // Writes to a separate journal, so the lines of the fixture's log don't mix with the order
    // being checked.
    auto* second = gate->gameObject().addComponent<ProbeLog>(order, "second ");
    gate->registerCallback(log);  // again: no second call
    gate->registerCallback(second);
    // Registered during a pass: heard in the same pass.
    class Recruiter : public Component, public LayerProbe::Callback {
    public:
        Recruiter(Journal& journal, LayerProbe::Callback* late) : journal_(journal), late_(late) {}
        void onProbeEnter(LayerProbe& probe, Collider&) override {
            journal_.push_back("recruiter");
            // Grows the list of callbacks while the probe is going through it. The late one must
            // be called after the recruiter in this same pass, which a pass over a copy taken
            // beforehand would miss.
            probe.registerCallback(late_);
        }
        // Left empty, so the recruiter adds no line in the second step.
        void onProbeStay(LayerProbe&, Collider&) override {}
        void onProbeExit(LayerProbe&, Collider&) override {}

    private:
        Journal& journal_;
        LayerProbe::Callback* late_;
    };
    auto* late = gate->gameObject().addComponent<ProbeLog>(order, "late ");
    gate->registerCallback(gate->gameObject().addComponent<Recruiter>(order, late));
    gate->onEnter([&](Collider& other) { order.push_back("function(" + other.name() + ")"); });
    gate->probeEnterEvent.add([&](GameObject* other) { order.push_back("event(" + other->name() + ")"); });

    ball("Ball", Vector3(0.2f, 0, 0), 0.5f, 3);
    step();
    EXPECT_EQ(journal, (Journal{"1 enter(Ball)"}));
    EXPECT_EQ(order, (Journal{"1 second enter(Ball)", "recruiter", "1 late enter(Ball)", "function(Ball)", "event(Ball)"}));
    // With several callbacks registered, this returns the one that was registered first.
    EXPECT_EQ(gate->callback(), log);

    gate->invokeEvents = false;
    order.clear();
    step();
    // Registered callbacks are still called with invokeEvents off. The function and event
    // listeners above were added for entries, and this step brings only a stay.
    EXPECT_EQ(order, (Journal{"2 second stay(Ball)", "2 late stay(Ball)"}));
}

TEST_F(LayerProbeTest, FunctionListenersCanBeRemovedAndDieWithTheirOwner) {
    Journal heard;
    GameObject* owner = object("Owner");
    const LayerProbe::ListenerId kept = gate->onStay([&](Collider&) { heard.push_back("kept"); });
    const LayerProbe::ListenerId removed = gate->onStay([&](Collider&) { heard.push_back("removed"); });
    gate->onStay([&](Collider&) { heard.push_back("owned"); }, owner);
    gate->onExit([&](Collider&) { heard.push_back("exit"); });
    // Uses the frame of the enter, so none of the stay listeners has run before the removals
    // below.
    ballInside();
    gate->removeOnStay(removed);
    destroy(owner);
    step();
    // One stay comes after both removals. The ball is still inside, so the exit listener adds
    // nothing.
    EXPECT_EQ(heard, Journal{"kept"});
    EXPECT_NE(kept, removed);
}

TEST_F(LayerProbeTest, AnObjectIsListedOncePerColliderInside) {
    GameObject* twin = object("Twin", Vector3(0, 0, 0), 3);
    auto* body = twin->addComponent<Rigidbody>();
    body->setKinematic(true);
    auto* left = twin->addComponent<SphereCollider>();
    // The two spheres span -0.8 to -0.2 and 0.2 to 0.8, so they don't touch each other and both
    // lie inside the gate.
    left->setCenter(Vector3(-0.5f, 0, 0));
    left->setRadius(0.3f);
    auto* right = twin->addComponent<SphereCollider>();
    right->setCenter(Vector3(0.5f, 0, 0));
    right->setRadius(0.3f);
    step();
    EXPECT_EQ(inside(), (std::vector<std::string>{"Twin", "Twin"}));
    right->setEnabled(false);
    step();
    // Only the entry of the disabled collider goes. Dropping entries by object would have removed
    // both.
    EXPECT_EQ(inside(), std::vector<std::string>{"Twin"});
}

TEST_F(LayerProbeTest, ObjectsDestroyedOrDeactivatedInsideAreDroppedWithoutAnExit) {
    SphereCollider* first = ballInside("First");
    SphereCollider* second = ball("Second", Vector3(-0.2f, 0, 0), 0.5f, 3);
    step();
    // Clears what frame 2 reported, leaving only frame 3 to be checked.
    journal.clear();
    ASSERT_EQ(inside(), (std::vector<std::string>{"First", "Second"}));

    destroy(&first->gameObject());
    second->gameObject().setActive(false);
    step();
    EXPECT_TRUE(gate->objectsInside()->empty());
    EXPECT_EQ(journal, (Journal{"3 exit(Second)"}));  // a deactivated collider leaves; a destroyed one can't say so
}

TEST_F(LayerProbeTest, WithoutKeepingTheListThereIsNone) {
    gate->keepListOfObjectsInside = false;
    ballInside();
    // The result is null and not an empty list, so callers have to test the pointer before using
    // it.
    EXPECT_EQ(gate->objectsInside(), nullptr);
}
