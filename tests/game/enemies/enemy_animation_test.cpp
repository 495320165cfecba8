#include "game/enemies/enemy_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace {

using game::EnemyAnimation;
using Event = EnemyAnimation::AnimationEvent;

// Records what it hears as text, so one list shows the order of events and state reports.
struct Listener : engine::Component, EnemyAnimation::Callback {
    std::vector<std::string>* heard = nullptr;
    std::string tag;
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(Event e) override { heard->push_back(tag + ":event" + std::to_string(static_cast<int>(e))); }
    void onAnimationState(bool enter, int32_t state) override {
        heard->push_back(tag + (enter ? ":enter" : ":exit") + std::to_string(state));
    }
    void onAnimationCustomEvent(const std::string& name) override { heard->push_back(tag + ":custom " + name); }
};

struct AnimationWorld {
    testing_support::TestWorld world;
    EnemyAnimation* animation = world.create("Model")->addComponent<EnemyAnimation>();
    std::vector<std::string> heard;

    Listener* listen(const std::string& tag) {
        auto* l = world.create(tag)->addComponent<Listener>();
        l->heard = &heard;
        l->tag = tag;
        animation->registerCallback(l);
        return l;
    }
};

TEST(EnemyAnimationDispatch, LeavingTheAttackStateRaisesAttackEndBeforeTheExit) {
    AnimationWorld w;
    w.listen("a");
    w.listen("b");
    const int32_t attack = w.animation->attackState.value;
    w.animation->onTransitionFromState(attack);
    const std::vector<std::string> expected = {"a:event3", "b:event3", "a:exit" + std::to_string(attack),
                                               "b:exit" + std::to_string(attack)};
    EXPECT_EQ(w.heard, expected);
}

}  // namespace
