// Damageable: who decides about a hit, what a hit changes, the invincibility window, feedback,
// death (once), revival and the targeted flag.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/foundation/scale_animation.h"
#include "game/physics/damageable.h"
#include "game/physics/drop_spawner.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::Damageable;
using game::Opinion;
using game::Pushback;
using physics_tests::Journal;

namespace {

// Writes each callback to a journal with its own tag, so one list shows both who was called and in
// what order. The answer is public so that a test can change it between hits.
class Listener : public Component, public Damageable::Callback {
public:
    Listener(Journal& journal, std::string tag, Opinion initial = Opinion::dontCare)
        : answer(initial), journal_(journal), tag_(std::move(tag)) {}
    Opinion answer;

    void onDamage(Damageable&, float amount, const Pushback& pushback, std::span<const Damageable::Effect> effects) override {
        // The amount and force are cut to whole numbers and the effects are only counted, so
        // expected entries stay short: a hit of 3 with force 7 and one effect ends in "damage 3
        // push 7 effects 1".
        journal_.push_back(tag_ + " damage " + std::to_string(static_cast<int>(amount)) + " push " +
                           std::to_string(static_cast<int>(pushback.force)) + " effects " + std::to_string(effects.size()));
    }
    void onDeath(Damageable&) override { journal_.push_back(tag_ + " death"); }
    Opinion shouldReceiveDamage(float, const Pushback&, std::span<const Damageable::Effect>) override {
        // Written before answering, so an empty journal proves that nobody was even consulted.
        journal_.push_back(tag_ + " asked");
        return answer;
    }
    void onTargetedChange(Damageable&, bool targeted) override {
        journal_.push_back(tag_ + " targeted " + (targeted ? "on" : "off"));
    }

private:
    Journal& journal_;
    std::string tag_;
};

// Counts the calls instead of making drops, which lets a test tell a second death from a first.
class CountingDrop : public Component, public game::DropSpawner {
public:
    int drops = 0;
    void spawnDrop() override { ++drops; }
    int32_t randomDropCount() const override { return 0; }
};

class DamageableTest : public ::testing::Test {
protected:
    DamageableTest() {
        target = world.create("Target")->addComponent<Damageable>();
        // The events write to the same journal as the listeners, which fixes their order: a
        // listener's "damage" comes before "event damage".
        target->invokeEvents = true;
        target->onDamage.add([this] { journal.push_back("event damage"); });
        target->onDie.add([this] { journal.push_back("event die"); });
    }
    Listener* listen(const std::string& tag, Opinion answer = Opinion::dontCare) {
        auto* listener = target->gameObject().addComponent<Listener>(journal, tag, answer);
        // Adding the component isn't enough to be heard, so the listener is registered here.
        // Listeners are asked in the order of registration.
        target->registerCallback(listener);
        return listener;
    }

    // Declared before the world, so they outlive every source that plays them.
    std::unique_ptr<AudioClip> clip = AudioClip::silent("thud", 1.0);
    game::SoundEffect thud;
    // Steps are 0.02 s long, so the tests can turn step counts into seconds: 15 steps are 0.3 s.
    testing_support::TestWorld world{12345, Time::kFixedDeltaTime};
    Damageable* target = nullptr;
    Journal journal;
};

}  // namespace

TEST_F(DamageableTest, TheFirstListenerThatCaresDecidesAndEveryoneHearsTheHit) {
    struct Case {
        const char* name;
        std::vector<Opinion> answers;
        bool accepted;
    };
    // The first answer other than dontCare settles the hit, so "yes then no" is accepted and "no
    // then yes" refused. When nobody cares, the hit is accepted.
    const Case cases[] = {
        {"no listeners", {}, true},
        {"all dontCare", {Opinion::dontCare, Opinion::dontCare}, true},
        {"dontCare then no", {Opinion::dontCare, Opinion::no}, false},
        {"yes then no", {Opinion::yes, Opinion::no}, true},
        {"no then yes", {Opinion::no, Opinion::yes}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world and object, so it begins with 10 health, no earlier hit and
        // no listeners from the case before.
        testing_support::TestWorld scene;
        Journal heard;
        auto* damageable = scene.create("Crate")->addComponent<Damageable>();
        for (size_t i = 0; i < c.answers.size(); ++i) {
            damageable->registerCallback(
                damageable->gameObject().addComponent<Listener>(heard, "L" + std::to_string(i), c.answers[i]));
        }
        const std::vector<Damageable::Effect> stun{Damageable::Effect::stun};
        EXPECT_EQ(damageable->takeDamage(3, Pushback{Vector3(), 7}, stun), c.accepted);
        EXPECT_FLOAT_EQ(damageable->health(), c.accepted ? 7.0f : 10.0f);
        // The time of the last hit is set only by an accepted one, since the invincibility window
        // is measured from it.
        EXPECT_EQ(damageable->lastHitTime.has_value(), c.accepted);
        Journal expected;
        // Two separate loops, because the asking is finished before the telling starts. For "no
        // then yes" the journal reads L0 asked, L1 asked, L0 damage, L1 damage: the later listener
        // is asked although the matter is settled, and both hear of the refused hit.
        for (size_t i = 0; i < c.answers.size(); ++i) expected.push_back("L" + std::to_string(i) + " asked");
        for (size_t i = 0; i < c.answers.size(); ++i) expected.push_back("L" + std::to_string(i) + " damage 3 push 7 effects 1");
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(DamageableTest, HitsWithinTheInvincibilityWindowAreIgnoredEntirely) {
    target->invincibilityTimeAfterHit = 0.5f;
    auto* animation = target->gameObject().addComponent<game::ScaleAnimation>();
    // Short enough to be over after 0.3 s, so that an animation running then could only come from
    // a new hit.
    animation->duration = 0.1f;
    target->onHitAnimation = Ref<game::AnimationBehaviour>(animation);
    Listener* judge = listen("L", Opinion::no);
    EXPECT_FALSE(target->takeDamage(1));  // refused: no window starts
    judge->answer = Opinion::dontCare;
    EXPECT_TRUE(target->takeDamage(1));
    EXPECT_FLOAT_EQ(target->health(), 9.0f);

    world.step(15);  // 0.3 s later: nothing at all happens
    // The first animation has to have ended, or the check below couldn't tell a restart from the
    // old run.
    ASSERT_FALSE(animation->isAnimating());
    journal.clear();
    EXPECT_FALSE(target->takeDamage(1));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(animation->isAnimating());
    EXPECT_FLOAT_EQ(target->health(), 9.0f);

    // 30 steps of 0.02 s are past the window of 0.5 s. The ignored hit at 0.3 s did not extend it,
    // or this one would be refused as well.
    world.step(15);  // 0.6 s after the accepted hit
    EXPECT_TRUE(target->takeDamage(1));
    EXPECT_TRUE(animation->isAnimating());
    EXPECT_EQ(journal, (Journal{"L asked", "L damage 1 push 0 effects 0", "event damage"}));
    EXPECT_FLOAT_EQ(target->health(), 8.0f);
}

TEST_F(DamageableTest, AnInvincibleObjectKeepsOneHealthAndSaysItWasNotHurt) {
    listen("L");
    target->isInvincible = true;
    target->setHealth(5);
    // 5 less 20 would be -15, but the health stops at 1. The result is false even though health
    // was lost, while the listeners still hear the full 20.
    EXPECT_FALSE(target->takeDamage(20));
    EXPECT_FLOAT_EQ(target->health(), 1.0f);
    EXPECT_EQ(journal, (Journal{"L asked", "L damage 20 push 0 effects 0", "event damage"}));
    EXPECT_TRUE(target->enabled());
}

TEST_F(DamageableTest, ALethalHitRunsTheDeathSequenceOnceAndLaterHitsChangeNothing) {
    listen("L");
    auto* drop = target->gameObject().addComponent<CountingDrop>();
    target->spawnOnDeath = Ref<game::DropSpawner>(drop);
    GameObject* remains = world.create("Remains");
    target->destroyOnDeath = Ref<GameObject>(remains);
    // Exactly the full health of 10, so reaching zero is enough to die and no excess is needed.
    EXPECT_TRUE(target->takeDamage(10));
    EXPECT_EQ(journal, (Journal{"L asked", "L death", "event die"}));  // no onDamage for a lethal hit
    EXPECT_FALSE(target->enabled());
    EXPECT_TRUE(target->isDead());
    EXPECT_TRUE(target->hasDied());
    EXPECT_FALSE(target->canBeHit());
    EXPECT_EQ(drop->drops, 1);
    // Checked without a step in between: the object named in destroyOnDeath is gone as soon as
    // takeDamage() returns.
    EXPECT_FALSE(remains->alive());

    // A second hit in the frame of death, a refused one, a kill: no second death, drop or report.
    journal.clear();
    EXPECT_FALSE(target->takeDamage(5));
    // This listener would write "asked" if it were consulted, so the empty journal shows that the
    // dead are turned away before any listener is called.
    listen("Refuser", Opinion::no);
    EXPECT_FALSE(target->takeDamage(5));
    target->killSelf();
    // Called directly, past the checks in takeDamage(), to show that the death sequence itself
    // runs only once.
    target->onDeath();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(drop->drops, 1);
    EXPECT_FLOAT_EQ(target->health(), 0.0f);
}

TEST_F(DamageableTest, ReviveBringsADeadOneBackAndItCanDieAgain) {
    listen("L");
    // Far longer than the test runs, so a window left over from before the revival would make the
    // next hit fail.
    target->invincibilityTimeAfterHit = 10;
    target->killSelf();
    ASSERT_TRUE(target->hasDied());
    target->revive();
    // revive() restores the state but not the health, so the 3 added here is all there is and the
    // hit of 3 below kills again.
    target->setHealth(target->health() + 3);  // the boy's revive gives the health back itself
    EXPECT_TRUE(target->enabled());
    EXPECT_FALSE(target->hasDied());
    EXPECT_TRUE(target->canBeHit());
    journal.clear();
    EXPECT_TRUE(target->takeDamage(3));  // no window is left over, and it can die again
    EXPECT_EQ(journal, (Journal{"L asked", "L death", "event die"}));

    // Reviving a living one changes nothing: its window stays.
    target->revive();
    target->setHealth(5);
    // This hit opens the 10 s window that the second revive() must leave in place.
    EXPECT_TRUE(target->takeDamage(1));
    journal.clear();
    target->revive();
    EXPECT_FALSE(target->takeDamage(1));
    EXPECT_TRUE(journal.empty());
}

// Health and death are kept apart: once dead, an object stays so until revive(), whatever its
// health says. Deciding by health alone would let a healed corpse die twice and drop twice.
TEST_F(DamageableTest, RaisingADeadOnesHealthChangesOnlyTheNumber) {
    struct Case {
        const char* how;
        void (*raise)(Damageable&);
        float health;
    };
    // Starting from 0, regainHealth(100000) stops at the maximum of 10, while 4 + 2 + 1 adds up to
    // 7.
    const Case cases[] = {
        {"regainHealth", [](Damageable& d) { d.regainHealth(100000); }, 10},
        {"setHealth", [](Damageable& d) { d.setHealth(7); }, 7},
        {"both, twice", [](Damageable& d) { d.setHealth(4); d.regainHealth(2); d.regainHealth(1); }, 7},
    };
    for (const Case& c : cases) {
        auto* victim = world.create(std::string("Enemy ") + c.how)->addComponent<Damageable>();
        auto* drop = victim->gameObject().addComponent<CountingDrop>();
        victim->spawnOnDeath = Ref<game::DropSpawner>(drop);
        Journal heard;
        auto* listener = victim->gameObject().addComponent<Listener>(heard, "L", Opinion::dontCare);
        victim->registerCallback(listener);
        victim->onDie.add([&heard] { heard.push_back("event die"); });
        victim->killSelf();
        ASSERT_EQ(drop->drops, 1) << c.how;
        // Forgets the real death, so anything found in the list later is a second report.
        heard.clear();

        c.raise(*victim);
        EXPECT_FLOAT_EQ(victim->health(), c.health) << c.how;
        EXPECT_TRUE(victim->hasDied()) << c.how;
        EXPECT_FALSE(victim->enabled()) << c.how;
        EXPECT_FALSE(victim->canBeHit()) << c.how;
        // Hit and killed again: no second death, report or drop.
        EXPECT_FALSE(victim->takeDamage(1000)) << c.how;
        victim->killSelf();
        EXPECT_TRUE(heard.empty()) << c.how;
        EXPECT_EQ(drop->drops, 1) << c.how;
    }
}

TEST_F(DamageableTest, RegainHealthStaysWithinZeroAndTheMaximum) {
    struct Case {
        float health;
        int32_t amount;
        float expected;
    };
    // 8 + 5 = 13 is cut to 10, 8 + 1 = 9 stays, and 3 - 7 = -4 is raised to 0. A negative amount
    // is allowed and takes health away.
    const Case cases[] = {{8, 5, 10}, {8, 1, 9}, {3, -7, 0}};
    for (const Case& c : cases) {
        target->setHealth(c.health);
        target->regainHealth(c.amount);
        EXPECT_FLOAT_EQ(target->health(), c.expected);
        EXPECT_EQ(target->hasMaxhealth(), c.expected == 10.0f);
    }
}

TEST_F(DamageableTest, ANumberThatIsNotANumberIsNoHit) {
    listen("L");
    // Comparisons with NaN are false, so once subtracted it would leave a health that never counts
    // as zero or below. It is turned away before the listeners are asked, with a line in the log.
    EXPECT_FALSE(target->takeDamage(std::nanf("")));
    EXPECT_FLOAT_EQ(target->health(), 10.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.log().containsPrefix("Damageable ignored a hit"));
}

TEST_F(DamageableTest, TargetedChangesAreReportedOnceAfterTheFrame) {
    listen("L");
    // On and off within one frame ends where it began, so there is nothing to report.
    target->setTargeted(true);
    target->setTargeted(false);
    world.step();
    EXPECT_TRUE(journal.empty());

    target->setTargeted(true);
    EXPECT_TRUE(journal.empty());  // not before the frame's work is done
    world.step();
    // Already reported as on, so setting it again adds no second entry.
    target->setTargeted(true);
    world.step();
    EXPECT_EQ(journal, Journal{"L targeted on"});
    EXPECT_TRUE(target->wasTargeted());

    // A pending report dropped by deactivation doesn't block the next one.
    target->setTargeted(false);
    target->gameObject().setActive(false);
    target->gameObject().setActive(true);
    world.step();
    // The same value as before the deactivation, yet it must still bring a report: what counts is
    // the last state reported, which is on, and not the last state set.
    target->setTargeted(false);
    world.step();
    EXPECT_EQ(journal, (Journal{"L targeted on", "L targeted off"}));
}

// Particles and animation show for every hit past the window, refused or not; the hit sound for
// a hit that leaves it alive; at death the die sound and the particles leave the object. A fault
// in one of them is logged and the hit goes on.
TEST_F(DamageableTest, FeedbackPlaysAndOutlivesTheObject) {
    thud.singleClip = clip.get();
    // Each sound sits on a child of the target, so that its leaving the parent at death can be
    // seen. Without a source the effect has nothing to play through.
    auto sound = [&](const std::string& name, bool withSource) {
        GameObject* holder = world.create(name, &target->gameObject());
        if (withSource) holder->addComponent<AudioSource>();
        auto* effect = holder->addComponent<game::AudioEffect>();
        effect->sound = &thud;
        return effect;
    };
    GameObject* sparks = world.create("Sparks", &target->gameObject());
    auto* particles = sparks->addComponent<ParticleSystem>();
    // Otherwise the particles could be playing from the start and prove nothing about the hit.
    particles->setPlayOnAwake(false);
    target->onHitParticles = Ref<ParticleSystem>(particles);
    target->onHitSound = Ref<game::AudioEffect>(sound("Broken", false));  // no source: it throws
    target->onDieSound = Ref<game::AudioEffect>(sound("Die", true));
    listen("L", Opinion::no);

    EXPECT_FALSE(target->takeDamage(4));
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(journal, (Journal{"L asked", "L damage 4 push 0 effects 0", "event damage"}));
    EXPECT_TRUE(world.log().containsPrefix("Exception in onHitSound"));
    world.step();
    // The refused hit made no sound: its only hit sound is the broken one. The single Play event
    // counted later must therefore come from the death.
    EXPECT_TRUE(world.audio().events(NullAudio::EventType::Play).empty());

    target->killSelf();
    EXPECT_EQ(sparks->transform().parent(), nullptr);
    // Once detached, the particles have no owner to remove them, so they destroy their object
    // themselves when they stop.
    EXPECT_EQ(particles->stopAction(), ParticleSystem::StopAction::Destroy);
    const GameObject& dieSound = target->onDieSound->gameObject();
    EXPECT_EQ(dieSound.transform().parent(), nullptr);
    world.step();  // the device hears of it when the frame's sound is mixed
    ASSERT_EQ(world.audio().events(NullAudio::EventType::Play).size(), 1u);
    EXPECT_EQ(world.audio().events(NullAudio::EventType::Play)[0].clip, "thud");
}
