// Transitions: by condition, by exit time, from any state; triggers; crossfades and interruptions.
#include <algorithm>
#include <functional>

#include "tests/engine/animation/animator_test_support.h"

using namespace animator_test;
using engine::Animator;

namespace {

// One row of the table test below: `set` changes parameters between two evaluations, and
// `expected` names the state that the second one must leave current.
struct ConditionCase {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
};

}  // namespace

// The parameters start at 0, 0 and false, so the first evaluation of each case stays in Idle. Both
// comparisons are strict: a Speed of exactly 0.2 does not pass Greater 0.2. All conditions of a
// transition must hold together, so a Combo of 5 passes Greater 2, fails NotEquals 5 and leaves
// Idle in place.
TEST_F(AnimatorTest, TakesTheFirstTransitionWhoseConditionsAllHold) {
    controller.parameters = {{"Speed", Type::Float, {}}, {"Combo", Type::Int, {}}, {"Dead", Type::Bool, {}}};
    controller.states = {state("Idle", 1, true), state("Walk", 1, true), state("Back", 1), state("Combo", 1),
                         state("Other", 1), state("Die", 1)};
    // Order matters here: with Dead true and Speed 1, both the Walk and the Die transitions hold,
    // and Walk wins because it stands earlier in the list.
    controller.transitions = {
        transition("Idle", "Walk", {{"Speed", Mode::Greater, 0.2f}}),
        transition("Idle", "Back", {{"Speed", Mode::Less, -1}}),
        transition("Idle", "Combo", {{"Combo", Mode::Equals, 2}}),
        transition("Idle", "Other", {{"Combo", Mode::Greater, 2}, {"Combo", Mode::NotEquals, 5}}),
        transition("Idle", "Die", {{"Dead", Mode::If}}),
    };
    const ConditionCase cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"speed above", [](Animator& a) { a.setFloat("Speed", 0.3f); }, "Walk"},
        {"speed at the threshold", [](Animator& a) { a.setFloat("Speed", 0.2f); }, "Idle"},
        {"speed below", [](Animator& a) { a.setFloat("Speed", -2); }, "Back"},
        {"int equal", [](Animator& a) { a.setInteger("Combo", 2); }, "Combo"},
        {"int greater and not excluded", [](Animator& a) { a.setInteger("Combo", 3); }, "Other"},
        {"int greater but excluded", [](Animator& a) { a.setInteger("Combo", 5); }, "Idle"},
        {"bool", [](Animator& a) { a.setBool("Dead", true); }, "Die"},
        {"two hold: file order", [](Animator& a) { a.setBool("Dead", true); a.setFloat("Speed", 1); }, "Walk"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case keeps the parameters set by one row from leaking into the
        // next. The controller is shared, since the rows change only the animator.
        engine::GameObject* hero = world.create("Hero");
        Animator* a = hero->addComponent<Animator>();
        a->setController(&controller);
        a->evaluate(0.1f);
        c.set(*a);
        a->evaluate(0.1f);
        EXPECT_EQ(a->currentState().name, c.expected);
    }
}

TEST_F(AnimatorTest, BoolFalseConditionLeadsBack) {
    // The default of true is what keeps the first evaluation in Die; with a default of false,
    // IfNot would hold at once and the first check would fail.
    controller.parameters = {{"Dead", Type::Bool, Controller::DefaultValue::of(true)}};
    controller.states = {state("Die", 1), state("Idle", 1, true)};
    controller.transitions = {transition("Die", "Idle", {{"Dead", Mode::IfNot}})};
    makeAnimator().evaluate(0.1f);
    EXPECT_EQ(animator->currentState().name, "Die");
    animator->setBool("Dead", false);
    animator->evaluate(0.1f);
    EXPECT_EQ(animator->currentState().name, "Idle");
}

TEST_F(AnimatorTest, ExitTimeLeavesAtThatPointAndTheRestOfTheStepGoesOn) {
    controller.parameters = {{"Attack", Type::Trigger, {}}};
    controller.states = {state("Idle", 1, true), state("Swing", 0.5f)};
    controller.transitions = {transition("Idle", "Swing", {{"Attack"}}), exitTransition("Swing", "Idle", 1)};
    makeAnimator();
    animator->setTrigger("Attack");
    // The trigger is already set at the first evaluation, so Idle is entered and left with no time
    // spent in it. The whole 0.1 s goes to the swing: 0.1 / 0.5 = 0.2 of its clip.
    animator->evaluate(0.1f);
    EXPECT_EQ(animator->currentState().name, "Swing");
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.2, 1e-6);
    animator->evaluate(0.3f);
    EXPECT_EQ(animator->currentState().name, "Swing");
    animator->evaluate(0.3f);  // the swing ends 0.1 s into this step; idle plays the other 0.2 s
    EXPECT_EQ(animator->currentState().name, "Idle");
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.2, 1e-6);
    // On a change without a crossfade the new state's enter is reported before the old state's
    // exit, so a listener briefly has both states open.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Swing", "exit Idle", "enter Idle", "exit Swing"}));
}

TEST_F(AnimatorTest, ExitTimeWithAConditionWaitsForTheExitTime) {
    controller.parameters = {{"Attack", Type::Trigger, {}}};
    controller.states = {state("Swing", 1), state("Combo", 1)};
    controller.transitions = {exitTransition("Swing", "Combo", 0.5f, {{"Attack"}})};
    makeAnimator().evaluate(0.2f);
    animator->setTrigger("Attack");
    animator->evaluate(0.2f);
    EXPECT_EQ(animator->currentState().name, "Swing");  // at 0.4: too early, the trigger waits
    EXPECT_TRUE(animator->isTriggerSet("Attack"));
    // Swing goes from 0.4 to its exit time of 0.5 in the first 0.1 s, where the waiting trigger is
    // tested and consumed. Combo gets the remaining 0.2 s of its 1 s clip.
    animator->evaluate(0.3f);
    EXPECT_EQ(animator->currentState().name, "Combo");
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.2, 1e-6);
    EXPECT_FALSE(animator->isTriggerSet("Attack"));
}

TEST_F(AnimatorTest, AnyStateTransitionsReachEveryStateButNotThemselvesUnlessAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "to itself allowed" : "not to itself");
        Controller local;
        local.parameters = {{"Hit", Type::Trigger, {}}, {"Speed", Type::Float, {}}};
        local.states = {state("Idle", 1, true), state("Walk", 1, true), state("Hit", 0.4f)};
        Controller::Transition hit = anyState("Hit", {{"Hit"}});
        hit.canTransitionToSelf = toSelf;
        local.transitions = {transition("Idle", "Walk", {{"Speed", Mode::Greater, 0}}), hit,
                             exitTransition("Hit", "Idle", 1)};
        // The first step settles in Idle and the second moves on to Walk, so the transition to Hit
        // is proved from a state that it doesn't name.
        makeAnimator(&local).evaluate(0.1f);
        animator->setFloat("Speed", 1);
        animator->evaluate(0.1f);
        ASSERT_EQ(animator->currentState().name, "Walk");
        animator->setTrigger("Hit");
        // Speed goes back to 0 so that Idle doesn't lead on to Walk when the animator returns
        // there later in the test.
        animator->setFloat("Speed", 0);
        animator->evaluate(0.1f);
        EXPECT_EQ(animator->currentState().name, "Hit");
        journal().clear();

        animator->setTrigger("Hit");
        animator->evaluate(0.1f);
        if (toSelf) {
            // Restarting a state counts as leaving and entering it, so both reports come although
            // the name stays the same.
            EXPECT_EQ(journal(), (std::vector<std::string>{"enter Hit", "exit Hit"}));
            EXPECT_FALSE(animator->isTriggerSet("Hit"));
        } else {
            // Not taken, so the trigger stays set: it sends the animator back once Hit is over.
            EXPECT_TRUE(journal().empty());
            EXPECT_TRUE(animator->isTriggerSet("Hit"));
            // Hit has played 0.2 of its 0.4 s. This step finishes it after another 0.2 s, enters
            // Idle, and takes the trigger there at once, so two transitions happen within one
            // evaluation.
            animator->evaluate(0.4f);
            EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "exit Hit", "enter Hit", "exit Idle"}));
        }
        // The animator was given a pointer to this pass's `local`, so its object is destroyed
        // before that controller goes out of scope.
        destroy(object);
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByOneTransitionAndStaysSetUntilThen) {
    controller.parameters = {{"Attack", Type::Trigger, {}}};
    controller.states = {state("Idle", 1, true), state("Swing", 0.5f)};
    controller.transitions = {transition("Idle", "Swing", {{"Attack"}}), exitTransition("Swing", "Idle", 1)};
    makeAnimator();
    // Counts enter reports rather than looking at the current state, so a swing that starts and
    // ends between two checks is still seen.
    auto swings = [&] { return std::count(journal().begin(), journal().end(), "enter Swing"); };

    animator->setTrigger("Attack");
    // These 3 s hold one swing of 0.5 s and then only Idle; a trigger that was not consumed would
    // start a new swing each time Idle came back.
    for (int i = 0; i < 30; ++i) animator->evaluate(0.1f);
    EXPECT_EQ(swings(), 1);
    EXPECT_FALSE(animator->isTriggerSet("Attack"));

    // Set during the swing, where nothing tests it: kept, and taken when idle comes back.
    animator->setTrigger("Attack");
    animator->evaluate(0.1f);
    EXPECT_EQ(swings(), 2);
    animator->setTrigger("Attack");
    // The swing was 0.1 s in, so these steps bring it to 0.4 of 0.5 s, still short of its exit
    // time.
    for (int i = 0; i < 3; ++i) animator->evaluate(0.1f);
    EXPECT_TRUE(animator->isTriggerSet("Attack"));
    EXPECT_EQ(swings(), 2);
    // The swing ends 0.1 s into this step, Idle takes the waiting trigger, and the third swing
    // plays the other 0.1 s.
    animator->evaluate(0.2f);
    EXPECT_EQ(swings(), 3);
    EXPECT_FALSE(animator->isTriggerSet("Attack"));

    // A reset trigger is gone.
    for (int i = 0; i < 5; ++i) animator->evaluate(0.1f);
    animator->setTrigger("Attack");
    animator->resetTrigger("Attack");
    for (int i = 0; i < 10; ++i) animator->evaluate(0.1f);
    EXPECT_EQ(swings(), 3);
}

TEST_F(AnimatorTest, ACrossfadeEntersAtItsStartAndLeavesAtItsEnd) {
    controller.parameters = {{"Speed", Type::Float, {}}};
    controller.states = {state("Idle", 1, true), state("Walk", 0.8f, true)};
    Controller::Transition walk = transition("Idle", "Walk", {{"Speed", Mode::Greater, 0.5f}});
    // Longer than two steps of 0.1 s and shorter than three, so the checks below see the crossfade
    // begin, continue and end in separate evaluations.
    walk.duration = 0.25f;
    controller.transitions = {walk};
    makeAnimator().evaluate(0.1f);
    animator->setFloat("Speed", 1);
    animator->evaluate(0.1f);
    EXPECT_TRUE(animator->isInTransition());
    // During a crossfade the state being left stays current and the one being entered is the next
    // state; they change over only at the end.
    EXPECT_EQ(animator->currentState().name, "Idle");
    EXPECT_EQ(animator->nextState().name, "Walk");
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Walk"}));
    animator->evaluate(0.1f);
    EXPECT_TRUE(animator->isInTransition());
    animator->evaluate(0.1f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_FALSE(animator->nextState().valid());
    EXPECT_EQ(animator->currentState().name, "Walk");
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.3 / 0.8, 1e-6);  // walk played all through the crossfade
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Walk", "exit Idle"}));
}

TEST_F(AnimatorTest, OnlyAnInterruptibleCrossfadeIsCutShort) {
    for (bool interruptible : {false, true}) {
        SCOPED_TRACE(interruptible ? "interruptible" : "not interruptible");
        Controller local;
        local.parameters = {{"Speed", Type::Float, {}}};
        local.states = {state("Idle", 1, true), state("Walk", 1, true), state("Run", 1, true)};
        Controller::Transition walk = transition("Idle", "Walk", {{"Speed", Mode::Greater, 0.5f}});
        walk.duration = 0.5f;
        // What cuts the crossfade short is a transition of the state being entered, here Walk to
        // Run, not one of Idle's.
        walk.canInterrupt = interruptible;
        local.transitions = {walk, transition("Walk", "Run", {{"Speed", Mode::Greater, 2}})};
        makeAnimator(&local).evaluate(0.1f);
        animator->setFloat("Speed", 1);
        animator->evaluate(0.1f);
        animator->setFloat("Speed", 3);
        animator->evaluate(0.1f);
        if (interruptible) {
            EXPECT_FALSE(animator->isInTransition());
            EXPECT_EQ(animator->currentState().name, "Run");
            // Run is entered first, then both halves of the abandoned crossfade are left, Idle
            // before Walk, so every enter still gets its exit.
            EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Walk", "enter Run", "exit Idle", "exit Walk"}));
        } else {
            EXPECT_TRUE(animator->isInTransition());
            EXPECT_EQ(animator->nextState().name, "Walk");
            // The crossfade has run 0.2 of its 0.5 s, and the Speed of 3 set meanwhile is tested
            // for Run only when it is over.
            animator->evaluate(0.5f);  // the crossfade ends 0.3 s in; walk goes on to run at once
            EXPECT_EQ(animator->currentState().name, "Run");
            EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "enter Walk", "exit Idle", "enter Run", "exit Walk"}));
        }
        destroy(object);
    }
}

TEST_F(AnimatorTest, AGroupIsEnteredWithItsFirstStateAndLeftWithItsLast) {
    // Combo and Combo1 are the two steps of one swing; Hit stands outside the group.
    controller.parameters = {{"Attack", Type::Trigger, {}}, {"Again", Type::Trigger, {}}, {"Hurt", Type::Trigger, {}}};
    controller.states = {state("Idle", 1, true), state("Combo", 0.5f), state("Combo1", 0.5f), state("Hit", 0.5f)};
    controller.states[1].group = "Swing";
    controller.states[2].group = "Swing";
    Controller::Transition back = exitTransition("Combo1", "Idle", 1);
    back.duration = 0.2f;
    // The step to Combo1 needs Again at half of Combo; without it Combo plays to its end and
    // returns to Idle. Only the way back from Combo1 has a crossfade.
    controller.transitions = {transition("Idle", "Combo", {{"Attack"}}), exitTransition("Combo", "Combo1", 0.5f, {{"Again"}}),
                              exitTransition("Combo", "Idle", 1), back, anyState("Hit", {{"Hurt"}}),
                              exitTransition("Hit", "Idle", 1)};
    makeAnimator().evaluate(0.1f);
    journal().clear();

    animator->setTrigger("Attack");
    // Set ahead of time, since a trigger waits until a transition tests it: this one is used when
    // Combo reaches half its clip.
    animator->setTrigger("Again");
    animator->evaluate(0.1f);
    // The group's name is reported like a state's, before its first state on the way in and after
    // its last state on the way out.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing", "enter Combo", "exit Idle"}));
    journal().clear();
    animator->evaluate(0.2f);  // half of the first step: on to the second, still within the swing
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Combo1", "exit Combo"}));
    journal().clear();
    // Combo1 had played 0.05 s, so it ends 0.45 s into this step and the crossfade has just begun.
    animator->evaluate(0.5f);  // the second step ends: the crossfade back keeps the swing going
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle"}));
    animator->evaluate(0.2f);
    // The journal was not cleared, so its first entry is from the step before.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Idle", "exit Combo1", "exit Swing"}));
    journal().clear();

    // Cut short from outside the group, by a jump, and by another controller: left each time.
    animator->setTrigger("Attack");
    animator->evaluate(0.1f);
    animator->setTrigger("Hurt");
    animator->evaluate(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing", "enter Combo", "exit Idle", "enter Hit", "exit Combo",
                                                   "exit Swing"}));
    journal().clear();
    // Jumps report at once, without an evaluation. Going from Combo1 to Combo stays inside the
    // group, so Swing is neither left nor entered again between them.
    animator->play("Combo1");
    animator->play("Combo");
    animator->play("Idle");
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing", "enter Combo1", "exit Hit", "enter Combo", "exit Combo1",
                                                   "enter Idle", "exit Combo", "exit Swing"}));
    journal().clear();
    animator->play("Combo");
    Controller other;
    other.states = {state("Idle", 1, true)};
    animator->setController(&other);
    // Changing the controller closes the playing state and its group at once; the new controller's
    // Idle is not reported as entered by this call.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing", "enter Combo", "exit Idle", "exit Combo", "exit Swing"}));
}
