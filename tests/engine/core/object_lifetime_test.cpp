// Objects attached to a dying or destroyed object, in the middle of a fixed step: whatever ends up
// under a destroyed object at the end of the frame must have been torn down (or refused), or its
// components stay in the frame's hook lists after their memory is gone. Run under the sanitizer
// build, a mistake here is a heap-use-after-free in the next frame's dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::Journal;
using testing_support::only;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// Runs an action in its first fixed step.
class FixedStepAction : public Component {
public:
    std::function<void()> action;
    void fixedUpdate() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// What the dying object does while it is torn down.
class DeathEffect : public Component {
public:
    std::function<void(GameObject&)> whenDisabled;
    std::function<void(GameObject&)> whenDestroyed;
    void onDisable() override {
        if (whenDisabled) whenDisabled(gameObject());
    }
    void onDestroy() override {
        if (whenDestroyed) whenDestroyed(gameObject());
    }
};

struct Stage {
    GameObject* victim;
    GameObject* bystander;  // started and in every hook list when the kill happens
    Journal* journal;
};

void addRecordedChild(Scene& scene, GameObject& parent, Journal& journal) {
    scene.createObject("Attached", &parent.transform())->addComponent<Recorder>(journal);
}

struct AttachCase {
    std::string name;
    // Runs in a fixed step: kills the victim and attaches something to it.
    std::function<void(Stage&)> kill;
    Journal attachedJournal;   // hooks "Attached" received from the kill on
    std::string expectedLog;   // empty: no line
    bool bystanderSurvives;
};

class AttachToDestroyed : public testing::TestWithParam<AttachCase> {};

TEST_P(AttachToDestroyed, NothingOutlivesItsParentInTheHookLists) {
    const AttachCase& c = GetParam();
    TestWorld world;
    Journal journal;
    GameObject* victim = world.create("Victim");
    victim->addComponent<DeathEffect>();
    GameObject* bystander = world.create("Attached");
    bystander->addComponent<Recorder>(journal);
    auto* driver = world.create("Driver")->addComponent<FixedStepAction>();
    world.step(3);  // everything has started and is in the update, late update and fixed update lists
    Stage stage{victim, bystander, &journal};
    driver->action = [&] { c.kill(stage); };
    journal.clear();

    world.step(4);  // the kill, its frame's end, and frames that walk the hook lists again

    Journal lifecycle;
    for (const std::string& line : only(journal, "Attached.")) {
        if (line.find("update") == std::string::npos && line.find("Update") == std::string::npos)
            lifecycle.push_back(line);
    }
    EXPECT_EQ(lifecycle, c.attachedJournal);
    EXPECT_EQ(world.scene().find("Victim", true), nullptr);
    EXPECT_EQ(world.scene().roots().size(), c.bystanderSurvives ? 2u : 1u);
    if (c.expectedLog.empty()) {
        EXPECT_TRUE(world.log().messages().empty()) << world.log().messages().front().text;
    } else {
        EXPECT_EQ(world.log().count(c.expectedLog), 1u);
    }
    if (c.bystanderSurvives) {
        ASSERT_EQ(world.scene().find("Attached"), bystander);
        EXPECT_EQ(bystander->transform().parent(), nullptr);
        EXPECT_FALSE(only(journal, "Attached.update").empty());
        EXPECT_EQ(world.engine().updateListSize(), 1u);
    } else {
        EXPECT_EQ(world.scene().find("Attached", true), nullptr);
        EXPECT_EQ(world.engine().updateListSize(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttachToDestroyed,
    testing::Values(
        AttachCase{"ReparentUnderADestroyedObject",
                   [](Stage& s) {
                       destroy(s.victim);
                       s.bystander->transform().setParent(&s.victim->transform());
                   },
                   {},
                   "'Attached' can't be moved under 'Victim', which is destroyed",
                   true},
        AttachCase{"CopyUnderADestroyedObject",
                   [](Stage& s) {
                       destroy(s.victim);
                       EXPECT_EQ(instantiate(*s.bystander, &s.victim->transform()), nullptr);
                   },
                   {},
                   "A copy of 'Attached' can't be made under 'Victim', which is destroyed",
                   true},
        AttachCase{"CreateAChildUnderADestroyedObject",
                   [](Stage& s) {
                       destroy(s.bystander);
                       destroy(s.victim);
                       addRecordedChild(s.victim->scene(), *s.victim, *s.journal);
                   },
                   {"Attached.onDisable", "Attached.onDestroy"},  // the bystander; the refused child never wakes
                   "'Attached' can't be made under 'Victim', which is destroyed",
                   false},
        AttachCase{"DeathEffectMovesAnObjectOntoTheVictim",
                   [](Stage& s) {
                       s.victim->getComponent<DeathEffect>()->whenDisabled = [b = s.bystander](GameObject& dying) {
                           b->transform().setParent(&dying.transform());
                       };
                       destroy(s.victim);
                   },
                   {"Attached.onDisable", "Attached.onDestroy"},
                   "",
                   false},
        AttachCase{"OnDestroySpawnsAChild",
                   [](Stage& s) {
                       destroy(s.bystander);
                       s.victim->getComponent<DeathEffect>()->whenDestroyed = [j = s.journal](GameObject& dying) {
                           addRecordedChild(dying.scene(), dying, *j);
                       };
                       destroy(s.victim);
                   },
                   {"Attached.onDisable", "Attached.onDestroy",                                  // the bystander
                    "Attached.awake", "Attached.onEnable", "Attached.onDisable", "Attached.onDestroy"},  // the child
                   "",
                   false}),
    [](const testing::TestParamInfo<AttachCase>& param) { return param.param.name; });

// An object that its onDestroy moves out of the dying hierarchy is still gone when the frame ends.
struct EscapeCase {
    std::string name;
    bool toLiveObject;  // else to the scene's root
};

class DyingObjectMovedAway : public testing::TestWithParam<EscapeCase> {};

TEST_P(DyingObjectMovedAway, IsFreedAtTheEndOfItsFrame) {
    TestWorld world;
    GameObject* holder = world.create("Holder");
    GameObject* dying = world.create("Dying", holder);
    GameObject* escapee = world.create("Escapee", dying);
    GameObject* refuge = world.create("Refuge");
    Transform* destination = GetParam().toLiveObject ? &refuge->transform() : nullptr;
    escapee->addComponent<DeathEffect>()->whenDestroyed = [destination](GameObject& self) {
        self.transform().setParent(destination);
    };
    world.step();

    destroy(dying);
    EXPECT_EQ(world.scene().find("Escapee", true), nullptr);
    world.step();

    EXPECT_EQ(refuge->transform().childCount(), 0u);
    EXPECT_EQ(holder->transform().childCount(), 0u);
    ASSERT_EQ(world.scene().roots().size(), 2u);
    EXPECT_EQ(world.scene().roots()[0].get(), holder);
    EXPECT_EQ(world.scene().roots()[1].get(), refuge);
}

INSTANTIATE_TEST_SUITE_P(Cases, DyingObjectMovedAway,
                         testing::Values(EscapeCase{"UnderALiveObject", true}, EscapeCase{"ToTheSceneRoot", false}),
                         [](const testing::TestParamInfo<EscapeCase>& param) { return param.param.name; });

TEST(ObjectLifetime, ADestroyedObjectCannotBeMoved) {
    TestWorld world;
    GameObject* gone = world.create("Gone");
    GameObject* home = world.create("Home");
    world.step();
    destroy(gone);
    gone->transform().setParent(&home->transform());
    EXPECT_EQ(home->transform().childCount(), 0u);
    EXPECT_EQ(world.log().count("'Gone' is destroyed and can't be moved"), 1u);
    world.step();
    ASSERT_EQ(world.scene().roots().size(), 1u);
    EXPECT_EQ(world.scene().roots()[0].get(), home);
}

}  // namespace

namespace {

// Leaving a level: an object whose onDestroy leaves something behind at the scene's root (a
// dropped item, a puff of smoke) while the scene's roots are being destroyed.
TEST(ObjectLifetime, WhatOnDestroyLeavesAtTheRootGoesWithTheUnloadedScene) {
    TestWorld world;
    Journal journal;
    world.engine().setSceneLoader([](const std::string&) -> std::optional<SceneBuilder> {
        return SceneBuilder([](Scene& scene) { scene.createObject("Fresh"); });
    });
    world.create("Dropper")->addComponent<DeathEffect>()->whenDestroyed = [&journal](GameObject& self) {
        self.scene().createObject("Leftover")->addComponent<Recorder>(journal);
    };
    for (int i = 0; i < 3; ++i) world.create("Other");  // the leftover's root entry moves the list
    world.step();

    world.engine().loadScene("Next");
    world.step(2);

    EXPECT_EQ(journal, (Journal{"Leftover.awake", "Leftover.onEnable", "Leftover.onDisable", "Leftover.onDestroy"}));
    ASSERT_EQ(world.scene().roots().size(), 1u);
    EXPECT_EQ(world.scene().roots()[0]->name(), "Fresh");
}

}  // namespace
