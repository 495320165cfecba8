// EnemyAnimationTrigger and AnimationEffects: which reports fire a trigger, the effects it applies,
// and the attack particles over an attack.
#include "game/enemies/enemy_animation_trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/enemies/animation_effects.h"
#include "game/enemies/enemy.h"
#include "game/foundation/scale_animation.h"
#include "tests/support/test_world.h"

namespace {

using game::EnemyAnimation;
using game::EnemyAnimationTrigger;
using Event = EnemyAnimation::AnimationEvent;
using Effect = EnemyAnimationTrigger::Effect;

// The scene the trigger tests share: an enemy root whose hub points at the animation on a child,
// with a lamp and a particle system for effects to act on. The members are initialised in
// declaration order, so world must stay first and root must come before whatever is parented to
// it.
struct TriggerWorld {
    testing_support::TestWorld world;
    engine::GameObject* root = world.create("Enemy");
    game::Enemy* enemy = root->addComponent<game::Enemy>();
    EnemyAnimation* animation = world.create("Model", root)->addComponent<EnemyAnimation>();
    engine::GameObject* lamp = world.create("Lamp", root);
    engine::ParticleSystem* sparks = world.create("Sparks", root)->addComponent<engine::ParticleSystem>();

    TriggerWorld() { enemy->animation = animation; }

    EnemyAnimationTrigger* trigger(EnemyAnimationTrigger::Trigger kind) {
        // The fields are filled in between the two batch calls, so they are set by the time the
        // batch ends and the trigger becomes active.
        world.engine().beginActivationBatch();
        auto* made = world.create("Trigger", root)->addComponent<EnemyAnimationTrigger>();
        made->enemy = enemy;
        made->trigger = kind;
        // The event, the name and the state are set whatever the kind is, so a trigger that looked
        // at the wrong one would fire on a report meant for another kind.
        made->onEvent = Event::attack;
        made->eventName = "Stomp";
        made->onState = game::AnimatorParam("Attack");
        // A lamp that has gone dark is how the tests see that the trigger fired.
        made->effects = {Effect{Effect::Type::disableObject, lamp, nullptr, nullptr}};
        world.engine().endActivationBatch();
        return made;
    }
};

// Crosses four trigger kinds with seven reports, 28 checks in all; a kind must fire on one report
// and stay silent on the other six.
TEST(EnemyAnimationTrigger, FiresOnlyOnTheReportItWaitsFor) {
    using Kind = EnemyAnimationTrigger::Trigger;
    // State reports carry the hash of the state's name, while the trigger was given the name
    // "Attack" itself; the two match through the same hash.
    const int32_t attackState = engine::Animator::stringToHash("Attack");
    const int32_t otherState = engine::Animator::stringToHash("Idle");
    struct Report {
        const char* what;
        std::function<void(EnemyAnimation&)> send;
    };
    // Several reports are near misses: "stomp" differs from "Stomp" by case alone, entering and
    // leaving Attack carry the same hash and differ in the flag, and Idle differs in the hash.
    const Report reports[] = {
        {"event attack", [](EnemyAnimation& a) { a.sendAnimationEvent(Event::attack); }},
        {"event hit", [](EnemyAnimation& a) { a.sendAnimationEvent(Event::hit); }},
        {"custom Stomp", [](EnemyAnimation& a) { a.onCustomEvent("Stomp"); }},
        {"custom stomp", [](EnemyAnimation& a) { a.onCustomEvent("stomp"); }},
        {"enter Attack", [=](EnemyAnimation& a) { a.sendAnimationState(true, attackState); }},
        {"exit Attack", [=](EnemyAnimation& a) { a.sendAnimationState(false, attackState); }},
        {"enter Idle", [=](EnemyAnimation& a) { a.sendAnimationState(true, otherState); }},
    };
    struct Case {
        Kind kind;
        // The label of the one report that must fire this kind. It is compared as text with
        // Report::what, so the two spellings have to stay equal.
        const char* firesOn;
    };
    const Case cases[] = {{Kind::standardAnimationEvent, "event attack"},
                          {Kind::customAnimationEvent, "custom Stomp"},
                          {Kind::animationStateEnter, "enter Attack"},
                          {Kind::animationStateExit, "exit Attack"}};
    for (const Case& c : cases) {
        // A fresh world for each kind, so that the trigger of the previous case is not still
        // listening to the same animation.
        TriggerWorld w;
        w.trigger(c.kind);
        for (const Report& r : reports) {
            // The effect can just darken the lamp, so it is lit again before each report.
            // Otherwise the "event hit" that follows a fired "event attack" would look like a
            // second firing.
            w.lamp->setActive(true);
            r.send(*w.animation);
            // One comparison covers firing and silence: for the customAnimationEvent kind, "custom
            // Stomp" gives true on both sides and "custom stomp" gives false on both.
            EXPECT_EQ(!w.lamp->activeSelf(), std::string(r.what) == c.firesOn) << c.firesOn << " / " << r.what;
        }
    }
}

// One report runs a list with two unusable entries in the middle. The two scale animations after
// them must still begin, which shows that such an entry is passed over and does not end the run.
TEST(EnemyAnimationTrigger, AppliesEveryEffectInOrderAndReportsAMissingParticleSystem) {
    TriggerWorld w;
    EnemyAnimationTrigger* t = w.trigger(EnemyAnimationTrigger::Trigger::standardAnimationEvent);
    engine::GameObject* shown = w.world.create("Shown", w.root);
    // Hidden first, so that enableObject has something to change.
    shown->setActive(false);
    auto* grow = w.world.create("Grow", w.root)->addComponent<game::ScaleAnimation>();
    auto* shrink = w.world.create("Shrink", w.root)->addComponent<game::ScaleAnimation>();
    t->logOnTrigger = true;
    // The values are type, object, particle system and scale animation. The list is replaced after
    // the trigger became active, which works because the effects are read when the report arrives.
    t->effects = {
        Effect{Effect::Type::enableObject, shown, nullptr, nullptr},
        Effect{Effect::Type::disableObject, w.lamp, nullptr, nullptr},
        Effect{Effect::Type::playParticles, nullptr, w.sparks, nullptr},
        Effect{Effect::Type::stopParticles, nullptr, nullptr, nullptr},  // no particles: reported, skipped
        Effect{static_cast<Effect::Type>(9), w.lamp, w.sparks, nullptr},  // unknown kind: skipped
        Effect{Effect::Type::beginAnimation, nullptr, nullptr, grow},
        Effect{Effect::Type::beginAnimationBack, nullptr, nullptr, shrink},
    };
    w.animation->sendAnimationEvent(Event::attack);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(w.lamp->activeSelf());
    EXPECT_TRUE(w.sparks->isPlaying());
    EXPECT_TRUE(grow->isAnimating());
    EXPECT_FALSE(grow->isPlayingBack());
    EXPECT_TRUE(shrink->isAnimating());
    EXPECT_TRUE(shrink->isPlayingBack());
    EXPECT_TRUE(w.world.log().contains("Animation event triggered!"));
    // The message ends with the name of the object that holds the trigger, here "Trigger" from the
    // fixture.
    EXPECT_TRUE(w.world.log().contains("Missing particle system on Trigger"));
}

TEST(EnemyAnimationTrigger, ASwitchedOffTriggerHearsNothingUntilSwitchedOnAgain) {
    TriggerWorld w;
    EnemyAnimationTrigger* t = w.trigger(EnemyAnimationTrigger::Trigger::standardAnimationEvent);
    t->setEnabled(false);
    w.animation->sendAnimationEvent(Event::attack);
    EXPECT_TRUE(w.lamp->activeSelf());
    t->setEnabled(true);
    w.animation->sendAnimationEvent(Event::attack);
    EXPECT_FALSE(w.lamp->activeSelf());
    // One callback, not two: switching off has to take the old one away, or switching on again
    // would leave the trigger registered twice and firing twice per report.
    EXPECT_EQ(w.animation->callbackCount(), 1u);
}

TEST(AnimationEffects, AttackParticlesRunFromTheAttackStateAndDamageParticlesWhileDamageIsActive) {
    testing_support::TestWorld world;
    engine::GameObject* model = world.create("Model");
    auto* animation = model->addComponent<EnemyAnimation>();
    auto* start = world.create("Start", model)->addComponent<engine::ParticleSystem>();
    auto* damage = world.create("Damage", model)->addComponent<engine::ParticleSystem>();
    // Both play beforehand so that the stop at start can be seen; systems that had not been
    // playing would pass the two checks below anyway.
    start->play();
    damage->play();
    world.engine().beginActivationBatch();
    auto* effects = model->addComponent<game::AnimationEffects>();
    effects->AttackStartParticle = start;
    effects->DamageActiveParticle = damage;
    effects->animation = animation;
    world.engine().endActivationBatch();
    world.step();
    EXPECT_FALSE(start->isEmitting());  // both stopped at start
    EXPECT_FALSE(damage->isEmitting());

    // The hash comes from the component itself, so the test does not depend on the state's name;
    // attack + 1 below is merely a value that differs from it.
    const int32_t attack = animation->attackState.value;
    struct Step {
        const char* what;
        std::function<void()> report;
        // Whether the two systems must be emitting once the report has been handled.
        bool start, damage;
    };
    // The steps build on each other, so their order matters. Leaving the state and dying both come
    // while damage is on, to show that either ends both systems without a damage-off event. The
    // next attack then begins with the damage particles off: the earlier activation does not carry
    // over.
    const Step steps[] = {
        {"enter another state", [&] { animation->onTransitionToState(attack + 1); }, false, false},
        {"enter the attack state", [&] { animation->onTransitionToState(attack); }, true, false},
        {"damage on", [&] { animation->animationEventDamageActivate(); }, true, true},
        {"damage off", [&] { animation->animationEventDamageDeActivate(); }, true, false},
        {"damage on again", [&] { animation->animationEventDamageActivate(); }, true, true},
        {"leave the attack state", [&] { animation->onTransitionFromState(attack); }, false, false},
        {"next attack", [&] { animation->onTransitionToState(attack); }, true, false},
        {"damage on", [&] { animation->animationEventDamageActivate(); }, true, true},
        {"dead", [&] { animation->sendAnimationEvent(Event::dead); }, false, false},
    };
    for (const Step& s : steps) {
        s.report();
        EXPECT_EQ(start->isEmitting(), s.start) << s.what;
        EXPECT_EQ(damage->isEmitting(), s.damage) << s.what;
    }
}

}  // namespace
