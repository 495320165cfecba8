/*
 * Pins down when component hooks run: on adding, enabling, activating, destroying and in each
 * frame. Most tests attach recorders that append the object's name and the hook to a journal, then
 * compare it with the exact expected sequence. The journal is cleared between stages so that each
 * comparison covers one action. Some effects are immediate while others wait for a step, so where
 * the steps fall between the checks matters.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::Journal;
using testing_support::only;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

class Idle : public Component {};

class Thrower : public Component {
public:
    int updates = 0;
    void update() override {
        // Counts before throwing, so the counter shows how often the hook was entered even though
        // it never returns normally.
        ++updates;
        throw std::runtime_error("boom");
    }
};

class Counter : public Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};

}  // namespace

TEST(Lifecycle, FirstFrameRunsAwakeEnableStartThenTheFrameHooks) {
    TestWorld world;
    Journal journal;
    world.create("A")->addComponent<Recorder>(journal);
    // Adding to an active object wakes and enables the component at once, before any step.
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable"}));
    journal.clear();
    world.step();  // 1/60 s: no fixed step is owed yet
    EXPECT_EQ(journal, (Journal{"A.start", "A.update", "A.lateUpdate"}));
    journal.clear();
    world.step();  // now 2/60 s > 0.02 s: one fixed step first
    EXPECT_EQ(journal, (Journal{"A.fixedUpdate", "A.update", "A.lateUpdate"}));
}

TEST(Lifecycle, FixedStepsFollowTheScaledClock) {
    TestWorld world;
    Journal journal;
    world.create("A")->addComponent<Recorder>(journal);
    world.runFor(1.0);
    EXPECT_EQ(only(journal, "fixedUpdate").size(), 50u);  // 1 s / 0.02 s
    journal.clear();
    setTimeScale(0.0f);
    world.runFor(1.0);
    EXPECT_TRUE(only(journal, "fixedUpdate").empty());
    EXPECT_EQ(only(journal, ".update").size(), 60u);  // the frame itself goes on while frozen
    journal.clear();
    setTimeScale(2.0f);
    world.runFor(0.5);
    // Half a second at double scale is one scaled second, which again owes 1 / 0.02 = 50 steps.
    EXPECT_EQ(only(journal, "fixedUpdate").size(), 50u);
}

TEST(Lifecycle, StartWaitsUntilTheComponentIsEnabled) {
    TestWorld world;
    Journal journal;
    GameObject* a = world.create("A");
    auto* recorder = a->addComponent<Recorder>(journal);
    // Awake and onEnable ran on adding; disabling before the first step is what holds start back.
    recorder->setEnabled(false);
    world.step(3);
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable", "A.onDisable"}));
    journal.clear();
    recorder->setEnabled(true);
    world.step();
    // Start comes before the fixed step even on a late enable. One step is owed here: 3 frames
    // make 0.05 s and two steps, while the fourth reaches 0.067 s and passes the third step at
    // 0.06 s.
    EXPECT_EQ(journal, (Journal{"A.onEnable", "A.start", "A.fixedUpdate", "A.update", "A.lateUpdate"}));
}

TEST(Lifecycle, ComponentsOfInactiveObjectsWakeWhenTheObjectFirstBecomesActive) {
    TestWorld world;
    Journal journal;
    GameObject* parent = world.create("P");
    GameObject* child = world.create("C", parent);
    // Must come before the recorder is added, otherwise the child would still be active and wake
    // immediately.
    parent->setActive(false);
    child->addComponent<Recorder>(journal);
    world.step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    // No step lies between activation and this check, so the hooks must run inside setActive.
    EXPECT_EQ(journal, (Journal{"C.awake", "C.onEnable"}));
}

TEST(Lifecycle, HierarchyActivationDeactivationAndDestructionOrder) {
    TestWorld world;
    Journal journal;
    GameObject* root = world.create("R");
    GameObject* child = world.create("C", root);
    GameObject* grandchild = world.create("G", child);
    root->addComponent<Recorder>(journal);
    child->addComponent<Recorder>(journal);
    grandchild->addComponent<Recorder>(journal);
    world.step();
    journal.clear();

    root->setActive(false);
    // Parents are told before their children, on the way down as well as on the way back up.
    EXPECT_EQ(journal, (Journal{"R.onDisable", "C.onDisable", "G.onDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());
    journal.clear();

    root->setActive(true);
    EXPECT_EQ(journal, (Journal{"R.onEnable", "C.onEnable", "G.onEnable"}));
    journal.clear();

    // A child switched off on its own stays off when the parent comes back.
    child->setActive(false);
    root->setActive(false);
    root->setActive(true);
    // The last two entries belong to R alone: C and G were already disabled and hear nothing from
    // their parent's change.
    EXPECT_EQ(journal, (Journal{"C.onDisable", "G.onDisable", "R.onDisable", "R.onEnable"}));
    journal.clear();

    child->setActive(true);
    destroy(root);
    // Destruction finishes one object, onDisable then onDestroy, before it goes down to the next.
    EXPECT_EQ(journal, (Journal{"C.onEnable", "G.onEnable", "R.onDisable", "R.onDestroy", "C.onDisable",
                                "C.onDestroy", "G.onDisable", "G.onDestroy"}));
}

TEST(Lifecycle, DestroyIsVisibleAtOnceAndFreedAtTheEndOfTheFrame) {
    TestWorld world;
    Journal journal;
    GameObject* a = world.create("A");
    GameObject* child = world.create("Child", a);
    auto* recorder = child->addComponent<Recorder>(journal);
    Ref<GameObject> objectRef(a);
    Ref<Recorder> componentRef(recorder);
    world.step();

    destroy(a);
    // Destroying the parent empties references to the child's component too, in the same call and
    // before any memory is freed.
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // An emptied reference still remembers that it was set, which tells a destroyed target from
    // one that was never assigned.
    EXPECT_TRUE(objectRef.wasSet());
    EXPECT_EQ(world.scene().find("Child"), nullptr);
    EXPECT_EQ(world.scene().roots().size(), 1u);  // memory stays until the frame ends
    journal.clear();
    world.step();
    EXPECT_TRUE(world.scene().roots().empty());
    EXPECT_TRUE(journal.empty());  // no hook of a destroyed component runs again
}

TEST(Lifecycle, DestroyingAComponentAloneKeepsItsObject) {
    TestWorld world;
    Journal journal;
    GameObject* a = world.create("A");
    auto* recorder = a->addComponent<Recorder>(journal);
    a->addComponent<Counter>();
    world.step();
    destroy(recorder);
    // The lookup stops finding the component at once; the component count is checked only after a
    // step.
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr);
    world.step();
    EXPECT_EQ(a->components().size(), 1u);
    // One update for each of the two steps: losing its neighbour costs the counter no frame.
    EXPECT_EQ(a->getComponent<Counter>()->updates, 2);
}

TEST(Lifecycle, AThrowingUpdateIsLoggedWithTheObjectsNameAndTheFrameGoesOn) {
    TestWorld world;
    auto* thrower = world.create("Crasher")->addComponent<Thrower>();
    auto* counter = world.create("Bystander")->addComponent<Counter>();
    world.step(3);
    // Throwing does not take the component out of the update list; it is called again in each of
    // the three frames, with one log line each.
    EXPECT_EQ(thrower->updates, 3);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(world.log().count("Exception in update of 'Crasher': boom"), 3u);
    EXPECT_EQ(world.log().messages().front().context, "Crasher");
}

TEST(Lifecycle, OnlyComponentsThatOverrideAHookAreVisited) {
    TestWorld world;
    GameObject* a = world.create("A");
    for (int i = 0; i < 100; ++i) a->addComponent<Idle>();
    a->addComponent<Counter>();
    world.step();
    // The hundred idle components override no hook and must not take a place in the list; only the
    // counter does.
    EXPECT_EQ(world.engine().updateListSize(), 1u);
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    TestWorld world;
    Journal journal;
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool done = false;
        void update() override {
            // Spawns just once, so the second step adds no further entries to the journal.
            if (done) return;
            done = true;
            gameObject().scene().createObject("Spawned")->addComponent<Recorder>(*journal);
        }
    };
    world.create("S")->addComponent<Spawner>()->journal = &journal;
    world.step();
    // The new object wakes inside the running update, but its start is not squeezed into the same
    // frame.
    EXPECT_EQ(journal, (Journal{"Spawned.awake", "Spawned.onEnable"}));
    world.step();
    EXPECT_EQ(only(journal, "Spawned.start").size(), 1u);
    // Index 2 directly follows the two wake entries, so start precedes any other hook of the
    // second frame.
    EXPECT_EQ(journal[2], "Spawned.start");
}

TEST(Lifecycle, ActivationBatchWakesNewObjectsTogether) {
    TestWorld world;
    Journal journal;
    world.engine().beginActivationBatch();
    GameObject* a = world.create("A");
    a->addComponent<Recorder>(journal);
    world.create("B", a)->addComponent<Recorder>(journal);
    // This check is what proves the batching: without a batch, adding the recorders one after the
    // other would leave the same four entries in the same order.
    EXPECT_TRUE(journal.empty());
    world.engine().endActivationBatch();
    // Each object gets awake and onEnable as a pair, parent first, rather than all awakes before
    // the enables.
    EXPECT_EQ(journal, (Journal{"A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
}
