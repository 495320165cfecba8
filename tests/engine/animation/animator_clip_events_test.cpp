// Clip events: once per crossing of their time, whatever the frame steps; delivered as calls of
// named operations on the object's components.
#include <algorithm>

#include "tests/engine/animation/animator_test_support.h"

using namespace animator_test;
using engine::Animator;

namespace {

// One run of a fresh animator: the steps are evaluated in order, and `expected` is the whole
// journal after the opening "enter Walk".
struct CrossingCase {
    const char* what;
    bool loop;
    std::vector<float> steps;
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(AnimatorTest, ClipEventsFireOncePerCrossing) {
    // A 1 s clip with a footstep at its start and a word at its middle.
    const std::vector<Controller::ClipEvent> events = {{0.5f, "say", "mid"}, {0, "footstep", ""}};
    // Twelve quarters make 3 s, three loops of the 1 s clip. The footsteps fall at 0, 1, 2 and 3 s
    // and the words at 0.5, 1.5 and 2.5 s, seven calls in all. A quarter is exact in binary, so no
    // rounding moves a step off an event.
    const std::vector<float> quarters(12, 0.25f);  // lands exactly on every event time
    // The event list has the later time first, yet the calls are expected in order of time. The
    // single step of 2.6 s passes 0, 0.5, 1, 1.5, 2 and 2.5; the four steps of 0.3 s reach 1.2 s
    // and so pass 0, 0.5 and 1.
    const CrossingCase cases[] = {
        {"looping, steps landing on the events", true, quarters,
         {"footstep", "say mid", "footstep", "say mid", "footstep", "say mid", "footstep"}},
        {"looping, one step over two and a half loops", true, {2.6f},
         {"footstep", "say mid", "footstep", "say mid", "footstep", "say mid"}},
        {"looping, uneven steps across the wrap", true, {0.3f, 0.3f, 0.3f, 0.3f},
         {"footstep", "say mid", "footstep"}},
        {"not looping, a step far past the end", false, {5, 1, 1}, {"footstep", "say mid"}},
        {"not looping, small steps", false, quarters, {"footstep", "say mid"}},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The animator is given the address of this controller, which lives for one iteration; the
        // object is destroyed at the end of the same iteration.
        Controller local;
        local.states = {state("Walk", 1, c.loop, events)};
        makeAnimator(&local);
        for (float step : c.steps) animator->evaluate(step);
        std::vector<std::string> fired = journal();
        fired.erase(fired.begin());  // "enter Walk"
        EXPECT_EQ(fired, c.expected);
        destroy(object);
    }
}

TEST_F(AnimatorTest, ClipEventsFollowTheStateThroughTransitionsWithinOneStep) {
    controller.states = {state("Swing", 0.5f, false, {{0.4f, "say", "swing"}}),
                         state("Idle", 1, true, {{0.1f, "say", "idle"}})};
    controller.transitions = {exitTransition("Swing", "Idle", 1)};
    // Swing's word comes at 0.4 s and its exit at 0.5 s. The remaining 1.65 s carry Idle past 0.1
    // and 1.1, hence two words. The new state is entered before the old one is left.
    makeAnimator().evaluate(2.15f);  // swing 0.5 s, then idle for 1.65 s
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Swing", "say swing", "enter Idle", "exit Swing", "say idle",
                                                   "say idle"}));
}

TEST_F(AnimatorTest, ReceiversGetTheTextWhenTheyTakeOne) {
    controller.states = {state("Talk", 1, false,
                               {{0.1f, "say", "hello"}, {0.2f, "shout", "hey"}, {0.3f, "footstep", "ignored"},
                                {0.4f, "say", ""}})};
    makeAnimator().evaluate(1);
    // The footstep operation takes no text, so "ignored" is dropped and the call still goes
    // through. An empty text is still passed on, which leaves "say " with its trailing space.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Talk", "say hello", "shout hey", "footstep", "say "}));
}

TEST_F(AnimatorTest, EveryComponentWithTheOperationReceivesTheEvent) {
    controller.states = {state("Walk", 1, true, {{0.5f, "footstep", ""}})};
    makeAnimator();
    Recorder* second = object->addComponent<Recorder>();
    second->setEnabled(false);  // named calls reach disabled components too
    animator->evaluate(0.6f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "footstep"), 1);
    EXPECT_EQ(std::count(second->journal.begin(), second->journal.end(), "footstep"), 1);
}

TEST_F(AnimatorTest, AnEventWithoutAReceiverIsLoggedOncePerName) {
    controller.states = {state("Walk", 0.5f, true, {{0.1f, "nobodyHome", ""}, {0.2f, "setLevel", "3"}, {0.3f, "gone", ""}})};
    makeAnimator();
    for (int i = 0; i < 20; ++i) animator->evaluate(0.25f);  // ten loops
    // Each event comes up ten times in the 5 s, but its complaint is logged once per operation
    // name, so two missing names give two lines.
    EXPECT_EQ(world.log().count("No component on \"Hero\" has the operation \"nobodyHome\" that a clip event calls"), 1u);
    EXPECT_EQ(world.log().count("No component on \"Hero\" has the operation \"gone\" that a clip event calls"), 1u);
    EXPECT_EQ(world.log().count("The operation \"setLevel\" of AnimatorTestRecorder takes a number; a clip event "
                                "passes a text or nothing"),
              1u);
    // A text is not converted to a number, not even "3": setLevel is reported and not called.
    EXPECT_EQ(std::count_if(journal().begin(), journal().end(), [](const std::string& line) { return line.starts_with("level"); }), 0);
}

TEST_F(AnimatorTest, AReceiverThatJumpsToAnotherStateEndsTheEvaluation) {
    controller.states = {state("Walk", 1, true, {{0.25f, "jump", ""}, {0.5f, "footstep", ""}}), state("Die", 1)};
    makeAnimator();
    recorder->jumpOnEvent = animator;
    // Without the jump, 3 s would pass the footstep at 0.5 s and several loops. The jump at 0.25 s
    // discards the other 2.75 s along with the events in them.
    animator->evaluate(3);
    EXPECT_EQ(journal(), (std::vector<std::string>{"enter Walk", "jump", "enter Die", "exit Walk"}));
    EXPECT_EQ(animator->currentState().name, "Die");
    EXPECT_EQ(animator->currentState().normalizedTime, 0);  // the rest of the step was dropped
}
