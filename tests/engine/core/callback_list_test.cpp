/*
 * Exercises a list of callbacks whose members are live components, checking what one delivery
 * reaches when listeners are destroyed, removed or added, before or during it. Each listener
 * writes its object's name to a shared vector, so the order and number of calls can be compared as
 * a whole. A listener can also carry a reaction that changes the list or delivers again from
 * inside its own call.
 */
#include <gtest/gtest.h>

#include "engine/core/callback_list.h"
#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Callback {
    virtual ~Callback() = default;
    virtual void onEvent(int reporter) = 0;
};

struct Listener : Component, Callback {
    std::vector<std::string>* calls = nullptr;
    std::function<void()> reaction;
    void onEvent(int) override {
        calls->push_back(name());
        // Runs a copy and clears the member first, so a reaction that notifies again finds none
        // here and does not recurse.
        if (auto react = reaction) {
            reaction = nullptr;  // react once
            react();
        }
    }
};

struct Fixture {
    TestWorld world;
    CallbackList<Callback> list;
    std::vector<std::string> calls;
    Listener* make(const std::string& name) {
        auto* listener = world.create(name)->addComponent<Listener>();
        listener->calls = &calls;
        return listener;
    }
    void notify() {
        list.notify([](Callback& c) { c.onEvent(0); });
    }
};

}  // namespace

TEST(CallbackList, DeliversInRegistrationOrderAndSkipsListenersThatAreGone) {
    Fixture f;
    Listener* a = f.make("A");
    Listener* b = f.make("B");
    Listener* c = f.make("C");
    f.list.add(a);
    f.list.add(b);
    f.list.add(c);
    f.list.add(a);  // duplicates count twice
    destroy(b);
    f.notify();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"A", "C", "A"}));
    // Takes out only the first of A's two entries, so the later one still answers after C.
    f.list.remove(a);
    f.calls.clear();
    f.notify();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"C", "A"}));
    f.list.addUnique(c);
    // C was already in the list, so the size stays at C and A; the destroyed B no longer counts.
    EXPECT_EQ(f.list.size(), 2u);
}

TEST(CallbackList, ChangesDuringDeliveryNeitherCrashNorHangNorCallTwice) {
    Fixture f;
    Listener* a = f.make("A");
    Listener* b = f.make("B");
    Listener* c = f.make("C");
    Listener* d = f.make("D");
    f.list.add(a);
    f.list.add(b);
    f.list.add(c);
    // A removes B (not yet called), adds D and removes itself; C destroys itself when called.
    a->reaction = [&] {
        f.list.remove(b);
        f.list.add(d);
        f.list.remove(a);
    };
    c->reaction = [&] { destroy(c); };
    f.notify();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"A", "C"}));
    f.calls.clear();
    f.notify();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"D"}));

    // A listener that registers a new listener on every event cannot make one delivery endless.
    f.calls.clear();
    std::function<void()> spawnAnother = [&] {
        Listener* fresh = f.make("Fresh");
        // Copies the function, whose captures are references, so the locals of this test must
        // outlive the deliveries.
        fresh->reaction = spawnAnother;
        f.list.add(fresh);
    };
    d->reaction = spawnAnother;
    f.notify();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"D"}));
    f.calls.clear();
    f.notify();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"D", "Fresh"}));
}

TEST(CallbackList, NestedDeliveryFromAListener) {
    Fixture f;
    Listener* a = f.make("A");
    Listener* b = f.make("B");
    f.list.add(a);
    f.list.add(b);
    a->reaction = [&] { f.notify(); };
    f.notify();
    // A logs and notifies from inside its call; the inner pass logs A and B, then the outer pass
    // goes on to B.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"A", "A", "B", "B"}));
}
