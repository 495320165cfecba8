/*
 * Checks that recorded input can be replayed exactly. A recorder sits between a scripted source
 * and the polling code, and is told each frame's step before the poll. Its JSON is parsed back
 * into a script and a list of steps, and polling that script with those steps must give the same
 * events in the same frames. Further tests cover a recorder without a source and the refusal of
 * bad steps.
 */
#include "engine/input/input_recorder.h"

#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"

namespace {

using engine::InputEvent;
using engine::InputEvents;
using engine::Vector2;

// Floats are compared exactly, since a replay may not drift at all. The size check ends the helper
// early, so the loop never reads past the shorter list.
void expectSameEvents(const InputEvents& a, const InputEvents& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].type, b[i].type);
        EXPECT_EQ(a[i].finger, b[i].finger);
        EXPECT_EQ(a[i].position.x, b[i].position.x);
        EXPECT_EQ(a[i].position.y, b[i].position.y);
        EXPECT_EQ(a[i].button, b[i].button);
        EXPECT_EQ(a[i].key, b[i].key);
        EXPECT_EQ(a[i].width, b[i].width);
        EXPECT_EQ(a[i].height, b[i].height);
        EXPECT_EQ(a[i].touchSupported, b[i].touchSupported);
        EXPECT_EQ(a[i].mousePresent, b[i].mousePresent);
    }
}

TEST(InputRecorder, WhatPassesReplaysFrameByFrameWithItsSteps) {
    // Every kind of event, at uneven frame times (a window's clock), positions with odd fractions.
    engine::ScriptedInput script;
    // The calls need not be in time order: the swipe at 0.02 is added after the mouse release at
    // 0.07.
    script.screenSize(0, 1280, 720)
        .devices(0, false, true)
        .mouseDown(0.03, 0, {10.25f, 700.125f})
        .mouseMove(0.05, {33.3f, 650.7f})
        .mouseUp(0.07, 0, {33.3f, 650.7f})
        .swipe(0.02, 0.1, {1, 2}, {901.5f, 2})
        .touchDown(0.04, 3, {5, 5})
        .touchCancel(0.09, 3, {6, 6})
        .tap(0.11, {640, 360}, 1)
        .keyDown(0.06, engine::Key::Left)
        .keyUp(0.12, engine::Key::Left)
        .screenSize(0.1, 800, 600);
    engine::InputRecorder recorder(&script);
    std::vector<InputEvents> live;
    double now = 0;
    // The first polls fall at about 0.0123, 0.0295 and 0.0455 s, so the mouse press at 0.03 is
    // first due in the third. The steps add up to about 0.177 s, past the last key event at 0.12.
    const std::vector<float> steps = {0.0123456f, 0.0171717f, 0.016f, 0.02f, 0.0149f, 0.018f, 0.0166f, 0.0151f, 0.03f, 0.017f};
    for (float step : steps) {
        recorder.beginFrame(step);
        now += step;
        InputEvents out;
        recorder.poll(now, out);
        live.push_back(out);
    }

    const engine::ScriptedInputLoad loaded = engine::parseScriptedInput(recorder.json(), "recording");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.frameSteps.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(loaded.frameSteps[i], steps[i]) << i;  // bit for bit
    // A copy, because polling uses up the script and the loaded result is const.
    engine::ScriptedInput replay = loaded.input;
    now = 0;
    size_t events = 0;
    for (size_t frame = 0; frame < steps.size(); ++frame) {
        SCOPED_TRACE(frame);
        // Summed just as in the live run, so with identical steps each poll sees the identical
        // time.
        now += loaded.frameSteps[frame];
        InputEvents out;
        replay.poll(now, out);
        expectSameEvents(out, live[frame]);
        events += out.size();
    }
    EXPECT_EQ(events, recorder.eventCount());
    // The script is built with 12 calls, and a swipe or a tap makes more than one event, so the
    // total must be higher.
    EXPECT_GT(events, 12u);
    EXPECT_TRUE(replay.finished());
}

TEST(InputRecorder, ANullSourceRecordsOnlyTheSteps) {
    engine::InputRecorder recorder(nullptr);
    recorder.beginFrame(0.5f);
    InputEvents out;
    recorder.poll(0.5, out);
    EXPECT_TRUE(out.empty());
    const engine::ScriptedInputLoad loaded = engine::parseScriptedInput(recorder.json(), "recording");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.frameSteps, std::vector<float>{0.5f});
}

TEST(ScriptedInputFrameSteps, BadStepsAreRefused) {
    const std::string error = "s: \"frameSteps\" must be an array of frame times above 0 and at most 3600 s";
    // Covers values that are no array, numbers on both sides of the range, and elements of another
    // type. Each gives the same message, which begins with the name passed to the parser.
    for (const char* steps : {"0.016", "[0]", "[-0.01]", "[3601]", "[\"fast\"]", "[0.016, null]", "{}"}) {
        const std::string json = std::string(R"({ "frameSteps": )") + steps + R"(, "events": [] })";
        EXPECT_EQ(engine::parseScriptedInput(json, "s").error, error) << steps;
    }
    // A script without steps is as it always was.
    const engine::ScriptedInputLoad plain = engine::parseScriptedInput(R"({ "events": [] })", "s");
    EXPECT_TRUE(plain.ok());
    EXPECT_TRUE(plain.frameSteps.empty());
}

}  // namespace
