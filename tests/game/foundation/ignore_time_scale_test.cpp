#include "game/foundation/ignore_time_scale.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock_switch.h"
#include "tests/game/foundation/foundation_world.h"

using engine::GameObject;
using foundation_tests::FoundationWorld;

namespace {

using Journal = std::vector<std::string>;

// Takes part in the first pass; the object's name in each entry tells which instance was called.
struct Timed : engine::Component, game::IgnoreTimeScale {
    explicit Timed(Journal& j) : journal(&j) {}
    void setIgnoreTimeScale(bool ignore) override {
        journal->push_back("timed " + gameObject().name() + (ignore ? " on" : " off"));
    }
    Journal* journal;
};

// Stand-ins for the engine's particle system and animator wrappers.
struct FakeParticles : engine::Component, engine::ClockSwitch {
    explicit FakeParticles(Journal& j) : journal(&j) {}
    // The pass is the component's own answer, so this alone places it in the second one.
    Pass clockSwitchPass() const override { return Pass::ParticleSystem; }
    void setUnscaledClock(bool unscaled) override {
        journal->push_back("particles " + gameObject().name() + (unscaled ? " on" : " off"));
    }
    Journal* journal;
};

struct FakeAnimator : engine::Component, engine::ClockSwitch {
    explicit FakeAnimator(Journal& j) : journal(&j) {}
    // Puts it after the particle systems, whatever order the components were added in.
    Pass clockSwitchPass() const override { return Pass::Animator; }
    void setUnscaledClock(bool unscaled) override {
        journal->push_back("animator " + gameObject().name() + (unscaled ? " on" : " off"));
    }
    Journal* journal;
};

struct Unrelated : engine::Component {};

TEST(IgnoreTimeScale, ReachesEveryImplementerBelowTheObjectPassByPass) {
    FoundationWorld world;
    Journal journal;
    // root            animator, timed
    // ├── a (inactive) particles, timed
    // │   └── a1      timed, animator, particles
    // └── b           particles
    // outside         timed (not below root)
    GameObject* root = world.create("root");
    GameObject* a = world.create("a", root);
    GameObject* a1 = world.create("a1", a);
    GameObject* b = world.create("b", root);
    GameObject* outside = world.create("outside");
    // Added before Timed, yet journaled later: passes outrank the order of components on an
    // object.
    root->addComponent<FakeAnimator>(journal);
    root->addComponent<Timed>(journal);
    root->addComponent<Unrelated>();
    a->addComponent<FakeParticles>(journal);
    a->addComponent<Timed>(journal);
    a1->addComponent<Timed>(journal);
    a1->addComponent<FakeAnimator>(journal);
    a1->addComponent<FakeParticles>(journal);
    b->addComponent<FakeParticles>(journal);
    outside->addComponent<Timed>(journal);
    a->setActive(false);
    world.step();

    game::setIgnoreTimeScale(*root, true);
    EXPECT_EQ(journal, (Journal{
                           "timed root on", "timed a on", "timed a1 on",                  // 1. IgnoreTimeScale
                           "particles a on", "particles a1 on", "particles b on",        // 2. particle systems
                           "animator root on", "animator a1 on",                         // 3. animators
                       }));

    journal.clear();
    // Starting at a1 leaves its ancestors a and root untouched.
    game::setIgnoreTimeScale(*a1, false);
    EXPECT_EQ(journal, (Journal{"timed a1 off", "particles a1 off", "animator a1 off"}));
}

// One call meets two disturbances in its first pass: a component that throws and one that destroys
// a component due later. The rest must still be reached, and the error must be logged under its
// object's name.
TEST(IgnoreTimeScale, SkipsDestroyedComponentsAndGoesOnAfterOneThrows) {
    struct Throwing : engine::Component, game::IgnoreTimeScale {
        void setIgnoreTimeScale(bool) override { throw std::runtime_error("broken clock"); }
    };
    // Destroys the next object's switch mid-way, as a reaction to freezing might.
    struct Destroying : engine::Component, game::IgnoreTimeScale {
        // Must be set before the switch is called, which destroys it.
        engine::Component* victim = nullptr;
        void setIgnoreTimeScale(bool) override { engine::destroy(victim); }
    };

    FoundationWorld world;
    Journal journal;
    GameObject* root = world.create("root");
    GameObject* first = world.create("first", root);
    GameObject* second = world.create("second", root);
    first->addComponent<Throwing>();
    auto* destroying = first->addComponent<Destroying>();
    second->addComponent<Timed>(journal);
    // Animators come last, so this one is gone before its pass begins, and no animator entry
    // appears in the journal.
    destroying->victim = second->addComponent<FakeAnimator>(journal);
    second->addComponent<FakeParticles>(journal);

    game::setIgnoreTimeScale(*root, true);
    EXPECT_EQ(journal, (Journal{"timed second on", "particles second on"}));
    EXPECT_TRUE(world.log.contains("Exception in setIgnoreTimeScale of 'first': broken clock"));
}

}  // namespace
