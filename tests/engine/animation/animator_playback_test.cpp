// Playback: clocks and speed, state reports and their order, parameters by name and by hash, the
// direct deliveries tests drive listeners with, and repeatable runs.
#include <algorithm>
#include <sstream>

#include "engine/core/clock_switch.h"
#include "tests/engine/animation/animator_test_support.h"

using namespace animator_test;
using engine::Animator;

// The hash is returned as a signed int32_t, so the expected unsigned values go through a cast:
// 0xe40c292c has its top bit set and compares as a negative number. The static_assert also
// requires the function to stay usable in constant expressions.
TEST(AnimatorHash, IsThirtyTwoBitFnv1a) {
    // Content stores these values: the function must never change.
    static_assert(Animator::stringToHash("") == static_cast<int32_t>(0x811c9dc5u));
    EXPECT_EQ(Animator::stringToHash("a"), static_cast<int32_t>(0xe40c292cu));
    EXPECT_EQ(Animator::stringToHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
    // Letter case counts, so a name that differs only in case is a different parameter or state.
    EXPECT_NE(Animator::stringToHash("Speed"), Animator::stringToHash("speed"));
}

TEST_F(AnimatorTest, NormalModeFreezesAtTimeScaleZeroWhileUnscaledModeRuns) {
    controller.states = {state("Walk", 1, true, {{0.5f, "footstep", ""}})};
    Animator& normal = makeAnimator();
    // Bound now because the next makeAnimator() points the fixture's recorder at the second
    // animator's listener; from then on *recorder means the unscaled one.
    Recorder& normalRecorder = *recorder;
    Animator& unscaled = makeAnimator();
    engine::ClockSwitch& clockSwitch = unscaled;
    EXPECT_EQ(clockSwitch.clockSwitchPass(), engine::ClockSwitch::Pass::Animator);
    clockSwitch.setUnscaledClock(true);
    EXPECT_EQ(unscaled.updateMode(), Animator::UpdateMode::UnscaledTime);
    auto footsteps = [](const Recorder& r) { return std::count(r.journal.begin(), r.journal.end(), "footstep"); };

    world.step(6);
    // Six steps are 0.1 s of a 1 s clip. The value is kept so that the frozen check can be exact:
    // a step at time scale zero must add nothing at all, not merely very little.
    const double start = normal.currentState().normalizedTime;
    EXPECT_NEAR(start, 0.1, 1e-5);
    engine::setTimeScale(0);
    world.step(60);
    EXPECT_EQ(normal.currentState().normalizedTime, start);
    EXPECT_EQ(footsteps(normalRecorder), 0);
    // 6 + 60 steps make 1.1 s, and normalizedTime counts on past 1 instead of wrapping. The
    // footstep at 0.5 was crossed once; the next crossing would be at 1.5.
    EXPECT_NEAR(unscaled.currentState().normalizedTime, 1.1, 1e-4);
    EXPECT_EQ(footsteps(*recorder), 1);

    clockSwitch.setUnscaledClock(false);  // back on the game clock: frozen as well
    const double frozenAt = unscaled.currentState().normalizedTime;
    world.step(30);
    EXPECT_EQ(unscaled.currentState().normalizedTime, frozenAt);

    engine::setTimeScale(0.5f);
    // 60 steps at half scale give 0.5 s of game time, added to where the freeze left the state.
    world.step(60);
    EXPECT_NEAR(normal.currentState().normalizedTime, start + 0.5, 1e-4);
}

TEST_F(AnimatorTest, SpeedMultipliesAndADisabledAnimatorWaits) {
    controller.states = {state("Walk", 2, true)};
    controller.states[0].speed = 0.5f;
    makeAnimator().setSpeed(4);
    world.step(30);  // 0.5 s at 4 x 0.5 over a 2 s clip
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.5, 1e-5);
    animator->setEnabled(false);
    // Nothing is added while disabled. The position also has to survive being enabled again, since
    // the last check still expects 0.5.
    world.step(30);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.5, 1e-5);
    animator->setEnabled(true);
    animator->setSpeed(-1);  // never backwards
    EXPECT_EQ(animator->speed(), 0);
    world.step(30);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.5, 1e-5);
}

// A change of state reports the entered state before the one left. With a crossfade the exit waits
// until the fade finishes or is cut short, so the two reports can be many frames apart.
TEST_F(AnimatorTest, StateReportsComeInOrderNewStateFirst) {
    controller.parameters = {{"Attack", Type::Trigger, {}}};
    controller.states = {state("Idle", 1, true), state("Walk", 1, true), state("Swing", 0.5f)};
    Controller::Transition back = exitTransition("Swing", "Idle", 1);
    back.duration = 0.2f;
    controller.transitions = {transition("Walk", "Swing", {{"Attack"}}), back};
    makeAnimator();
    EXPECT_EQ(animator->currentState().name, "Idle");  // before the first evaluation: the default state
    EXPECT_TRUE(journal().empty());
    // The default state is readable from the start, but its enter report comes only with the first
    // evaluation.
    world.step();
    animator->play("Walk");
    // The jump to Walk and the triggered move to Swing both show in the journal after a single
    // step, each with its own enter and exit pair.
    animator->setTrigger("Attack");
    world.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Walk", "exit Idle", "enter Swing", "exit Walk"}));
    journal().clear();

    // Swing lasts 0.5 s and its exit time is 1, so this reaches the end. Only Idle's enter is
    // reported, because Swing is still fading out over 0.2 s.
    animator->evaluate(0.5f);  // the swing ends and the crossfade back begins
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle"}));
    EXPECT_TRUE(animator->isInTransition());
    animator->play("Walk", 0.5);  // a jump ends the crossfade: both of its states are left
    // After the new state's enter, the exits follow in the order the states were entered: the
    // fade's source, then its target.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Walk", "exit Swing", "exit Idle"}));
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentState().nameHash, Animator::stringToHash("Walk"));
    // No evaluation lies between play() and this check, so the jump and its start position take
    // effect at once.
    EXPECT_EQ(animator->currentState().normalizedTime, 0.5);

    // An unknown name is logged and leaves the current state playing.
    animator->play("Nowhere");
    EXPECT_TRUE(world.log().contains("Animator on \"Hero\": no state \"Nowhere\""));
    EXPECT_EQ(animator->currentState().name, "Walk");
}

TEST_F(AnimatorTest, DeliveriesReachTheObjectsListenersWithoutAController) {
    engine::GameObject* hero = world.create("Hero");
    Recorder* listener = hero->addComponent<Recorder>();
    Animator* bare = hero->addComponent<Animator>();
    Recorder* elsewhere = world.create("Child", hero)->addComponent<Recorder>();

    // Only the hash is passed and no controller lists the state, yet the listener's journal must
    // show the name.
    bare->sendStateEnter(Animator::stringToHash("Combo1"));
    bare->sendStateExit(Animator::stringToHash("Combo1"));
    bare->sendClipEvent("say", "hi");
    bare->sendClipEvent("footstep");
    EXPECT_EQ(listener->journal, (std::vector<std::string>{"enter Combo1", "exit Combo1", "say hi", "footstep"}));
    EXPECT_TRUE(elsewhere->journal.empty());  // only the animator's own object hears it
    // Without a controller the state is reported as invalid, so callers can test valid() first.
    EXPECT_FALSE(bare->currentState().valid());
}

// Values written by name are read back by hash and the other way round, so both must reach the
// same storage. No step runs here, so no transition can consume the trigger before resetTrigger()
// clears it.
TEST_F(AnimatorTest, ParametersByNameAndByHashAgree) {
    controller.parameters = {{"Speed", Type::Float, Controller::DefaultValue::of(0.5)},
                             {"Combo", Type::Int, Controller::DefaultValue::of(2.0)},
                             {"Dead", Type::Bool, Controller::DefaultValue::of(true)},
                             {"Jump", Type::Trigger, {}}};
    controller.states = {state("Idle", 1, true)};
    Animator& a = makeAnimator();
    const int32_t speed = Animator::stringToHash("Speed");
    const int32_t combo = Animator::stringToHash("Combo");
    const int32_t dead = Animator::stringToHash("Dead");
    const int32_t jump = Animator::stringToHash("Jump");

    // Defaults are in place before the first evaluation; the Int default is given as 2.0 and reads
    // as 2.
    EXPECT_EQ(a.getFloat("Speed"), 0.5f);
    EXPECT_EQ(a.getInteger(combo), 2);
    EXPECT_TRUE(a.getBool("Dead"));
    EXPECT_FALSE(a.isTriggerSet(jump));

    a.setFloat(speed, 1.5f);
    EXPECT_EQ(a.getFloat("Speed"), 1.5f);
    a.setFloat("Speed", 2.5f);
    EXPECT_EQ(a.getFloat(speed), 2.5f);
    a.setInteger("Combo", 3);
    EXPECT_EQ(a.getInteger(combo), 3);
    a.setInteger(combo, -4);
    EXPECT_EQ(a.getInteger("Combo"), -4);
    a.setBool(dead, false);
    EXPECT_FALSE(a.getBool("Dead"));
    a.setTrigger("Jump");
    EXPECT_TRUE(a.isTriggerSet(jump));
    a.resetTrigger(jump);
    EXPECT_FALSE(a.isTriggerSet("Jump"));
    EXPECT_TRUE(a.hasParameter(speed));
    EXPECT_TRUE(a.hasParameter("Jump"));
    EXPECT_FALSE(a.hasParameter(Animator::stringToHash("Sped")));
    EXPECT_TRUE(a.hasState("Idle"));
    EXPECT_FALSE(a.hasState(Animator::stringToHash("Walk")));
}

// The same three wrong calls repeat for ten frames, but each message may appear once, so a mistake
// made every frame does not flood the log.
TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
    controller.parameters = {{"Speed", Type::Float, {}}};
    controller.states = {state("Idle", 1, true)};
    Animator& a = makeAnimator();
    for (int frame = 0; frame < 10; ++frame) {
        a.setFloat("Sped", 1);
        // The parameter exists with another type, so the message names both types; the value 3
        // must not be stored, as the last check shows.
        a.setInteger("Speed", 3);
        // A hash matching no parameter has no name to print, so the message gives the number.
        a.setBool(12345, true);
        world.step();
    }
    EXPECT_EQ(world.log().count("Animator on \"Hero\": no Float parameter \"Sped\""), 1u);
    EXPECT_EQ(world.log().count("Animator on \"Hero\": the parameter \"Speed\" is of type Float, not Int"), 1u);
    EXPECT_EQ(world.log().count("Animator on \"Hero\": no Bool parameter with hash 12345"), 1u);
    EXPECT_EQ(a.getFloat("Sped"), 0);
    EXPECT_EQ(a.getFloat("Speed"), 0);
}

TEST(AnimatorDeterminism, TheSameSessionTwiceEndsTheSame) {
    auto session = [] {
        // Declared before the world so that it is destroyed after it: the animator in the world is
        // given a pointer to this controller.
        Controller controller;
        testing_support::TestWorld world;
        registerRecorder();
        controller.parameters = {{"Speed", Type::Float, {}}, {"Attack", Type::Trigger, {}}};
        controller.states = {state("Idle", 1.1f, true, {{0.3f, "footstep", ""}}), state("Walk", 0.7f, true, {{0.2f, "say", "w"}}),
                             state("Swing", 0.45f, false, {{0.3f, "say", "hit"}})};
        Controller::Transition walk = transition("Idle", "Walk", {{"Speed", Mode::Greater, 0.5f}});
        walk.duration = 0.15f;
        Controller::Transition swing = anyState("Swing", {{"Attack"}});
        swing.canInterrupt = true;
        controller.transitions = {walk, transition("Walk", "Idle", {{"Speed", Mode::Less, 0.5f}}), swing,
                                  exitTransition("Swing", "Idle", 0.9f)};
        engine::GameObject* hero = world.create("Hero");
        Recorder* recorder = hero->addComponent<Recorder>();
        Animator* animator = hero->addComponent<Animator>();
        animator->setController(&controller);
        for (int frame = 0; frame < 600; ++frame) {
            // Speed alternates at frames 0, 97, 194 and so on: 97 / 97 = 1 is odd and gives 0, 194
            // / 97 = 2 gives 1 again. The values lie on either side of the 0.5 threshold, so Idle
            // and Walk keep changing places.
            if (frame % 97 == 0) animator->setFloat("Speed", (frame / 97) % 2 ? 0.0f : 1.0f);
            // 41 and 97 share no factor, so within 600 frames the two inputs coincide only at
            // frame 0 and attacks land at varied points of the walk cycle.
            if (frame % 41 == 0) animator->setTrigger("Attack");
            if (frame == 300) engine::setTimeScale(0.7f);
            world.step();
        }
        std::ostringstream digest;
        for (const std::string& line : recorder->journal) digest << line << ';';
        // The final state and time are added to catch a drift that has not yet changed any report.
        digest << animator->currentState().name << '@' << animator->currentState().normalizedTime;
        return digest.str();
    };
    const std::string first = session();
    // Guards against two sessions that agree only because almost nothing happened.
    EXPECT_GT(first.size(), 500u);
    // The second run shares the process with the first, so anything left behind, such as the 0.7
    // time scale, would show up as a difference.
    EXPECT_EQ(session(), first);
}

TEST_F(AnimatorTest, ASpeedParameterMultipliesTheStatesSpeedAndExitTimes) {
    controller.parameters = {{"AttackSpeed", Type::Float, Controller::DefaultValue::of(1.0)}};
    controller.states = {state("Swing", 1, false, {{0.5f, "footstep", ""}}), state("Idle", 1, true)};
    controller.states[0].speed = 0.5f;
    controller.states[0].speedParameter = "AttackSpeed";
    controller.transitions = {exitTransition("Swing", "Idle", 1)};
    struct Case {
        float attackSpeed;
        float seconds;
        double expected;  // normalised time of the swing afterwards
    };
    // Progress is seconds x 0.5 x the parameter over a 1 s clip: 0.25 s at 4 gives 0.5. Zero and
    // negative values both hold the swing at its start.
    for (const Case& c : {Case{1, 0.5f, 0.25}, Case{4, 0.25f, 0.5}, Case{0, 1, 0}, Case{-2, 1, 0}}) {
        SCOPED_TRACE(c.attackSpeed);
        makeAnimator().setFloat("AttackSpeed", c.attackSpeed);
        animator->evaluate(c.seconds);
        EXPECT_EQ(animator->currentState().name, "Swing");
        EXPECT_NEAR(animator->currentState().normalizedTime, c.expected, 1e-9);
        // One entry is the swing's enter report, the second its footstep; landing exactly on 0.5
        // already counts as reaching the event.
        EXPECT_EQ(journal().size(), c.expected >= 0.5 ? 2u : 1u);  // the event at half the clip
        destroy(object);
    }
    // At four times the speed the swing's exit comes after a quarter of its time at 1.
    makeAnimator().setFloat("AttackSpeed", 4);
    // 0.5 s x 0.5 x 4 is exactly the clip's length, so the exit is taken with no time left over
    // and Idle stands at 0.
    animator->evaluate(0.5f);
    EXPECT_EQ(animator->currentState().name, "Idle");
    EXPECT_NEAR(animator->currentState().normalizedTime, 0, 1e-9);
}
