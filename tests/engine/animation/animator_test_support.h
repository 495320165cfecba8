#pragma once
// What the animator tests share: a component that writes down every state report and clip event
// it receives, and a fixture with one object carrying it and an animator of a controller built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_listener.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "tests/support/test_world.h"

namespace animator_test {

using Controller = engine::AnimatorController;
using Mode = Controller::Condition::Mode;
using Type = Controller::ParameterType;

// The state names the tests use, so reports read as names.
inline std::string stateName(int32_t hash) {
    for (const char* name : {"Idle", "Walk", "Run", "Swing", "Combo", "Hit", "Die", "Back", "Other", "Combo1", "Talk"}) {
        if (engine::Animator::stringToHash(name) == hash) return name;
    }
    return std::to_string(hash);
}

class Recorder : public engine::Component, public engine::AnimatorListener {
public:
    std::vector<std::string> journal;
    engine::Animator* jumpOnEvent = nullptr;  // "jump" plays Die on it

    void onStateEnter(engine::Animator&, int32_t stateHash) override { journal.push_back("enter " + stateName(stateHash)); }
    void onStateExit(engine::Animator&, int32_t stateHash) override { journal.push_back("exit " + stateName(stateHash)); }

    void footstep() { journal.push_back("footstep"); }
    // What the test figure's clips call (content/meshes/figure.glb).
    void animationEventStep() { journal.push_back("step"); }
    void animationEventAttack() { journal.push_back("attack"); }
    void say(const std::string& text) { journal.push_back("say " + text); }
    void shout(std::string_view text) { journal.push_back("shout " + std::string(text)); }
    void setLevel(float level) { journal.push_back("level " + std::to_string(level)); }
    void jump() {
        journal.push_back("jump");
        if (jumpOnEvent) jumpOnEvent->play("Die");
    }

    static void declareFields(engine::Fields<Recorder>& f) {
        f.operation("footstep", &Recorder::footstep)
            .operation("animationEventStep", &Recorder::animationEventStep)
            .operation("animationEventAttack", &Recorder::animationEventAttack)
            .operation("say", &Recorder::say)
            .operation("shout", &Recorder::shout)
            .operation("setLevel", &Recorder::setLevel)
            .operation("jump", &Recorder::jump);
    }
};

// Clip events find their receivers through the global registry.
inline void registerRecorder(engine::TypeRegistry& types = engine::TypeRegistry::global()) {
    types.registerComponent<Recorder>("AnimatorTestRecorder");
}

inline Controller::State state(std::string name, float length, bool loop = false,
                               std::vector<Controller::ClipEvent> events = {}) {
    Controller::State made;
    made.name = std::move(name);
    made.length = length;
    made.loop = loop;
    made.events = std::move(events);
    return made;
}

inline Controller::Transition transition(std::string from, std::string to, std::vector<Controller::Condition> conditions) {
    return Controller::Transition{.from = std::move(from), .to = std::move(to), .conditions = std::move(conditions)};
}

// A transition taken once `from` has played `exitTime` times its clip.
inline Controller::Transition exitTransition(std::string from, std::string to, float exitTime,
                                             std::vector<Controller::Condition> conditions = {}) {
    return Controller::Transition{.from = std::move(from),
                                  .to = std::move(to),
                                  .conditions = std::move(conditions),
                                  .hasExitTime = true,
                                  .exitTime = exitTime};
}

inline Controller::Transition anyState(std::string to, std::vector<Controller::Condition> conditions) {
    return Controller::Transition{.from = {}, .fromAnyState = true, .to = std::move(to), .conditions = std::move(conditions)};
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { registerRecorder(); }

    // The object "Hero" with a Recorder, then an Animator of `played` (by default `controller`),
    // which must be complete by now: a controller resolves itself at first use.
    engine::Animator& makeAnimator(const Controller* played = nullptr) {
        object = world.create("Hero");
        recorder = object->addComponent<Recorder>();
        animator = object->addComponent<engine::Animator>();
        animator->setController(played ? played : &controller);
        return *animator;
    }
    std::vector<std::string>& journal() { return recorder->journal; }

    Controller controller;  // outlives the world that plays it
    testing_support::TestWorld world;
    engine::GameObject* object = nullptr;
    Recorder* recorder = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace animator_test
