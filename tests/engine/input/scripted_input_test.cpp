/*
 * Loads JSON input scripts from disk and plays them frame by frame through engine::Input, checking
 * the touches that come out and the errors given for scripts that are refused. The loader tests
 * write or name a file, call loadScriptedInput and assert on ok() before they look further.
 * Playback keeps its position in the script object: Input gets a pointer to it, beginFrame moves
 * it on, and finished() is asked of the script afterwards. So the script must outlive the Input,
 * and it has to be rewound before it is played again.
 */
#include "engine/input/scripted_input.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/input/input.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// A script file in a fresh temporary folder, removed at the end.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-script-XXXXXX").string();
        // mkdtemp writes the generated name over the six X's in place, so it needs a mutable
        // buffer. The folder takes that name only after the call has succeeded.
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // a test hands path() to the loader. Binary mode keeps line breaks as written, which the
        // line and column checks rely on.
        std::ofstream(path(), std::ios::binary) << text;
    }
    ~ScriptFile() {
        // With an error_code, remove_all reports failure instead of throwing. An exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path path() const { return folder_ / "session.json"; }

private:
    std::filesystem::path folder_;
};

TEST(ScriptedInput, LoadsAndPlaysAFile) {
    // The times fall on whole frames at 60 frames per second, so the expected frame is the time
    // multiplied by 60: 0.05 is frame 3, 0.1 is frame 6 and 0.35 is frame 21.
    ScriptFile file(R"({ "events": [
        { "type": "screenSize", "time": 0, "width": 2340, "height": 1080 },
        { "type": "devices", "time": 0, "touch": true, "mouse": false },
        { "type": "tap", "time": 0.05, "position": [400, 300] },
        { "type": "swipe", "time": 0.1, "duration": 0.05, "from": [0, 0], "to": [30, 60], "finger": 3 },
        { "type": "keyDown", "time": 0.1, "key": "W" },
        { "type": "mouseDown", "time": 0.2, "button": 1, "position": [7, 8] },
        { "type": "touchDown", "time": 0.25, "finger": 5, "position": [1, 2] },
        { "type": "touchMove", "time": 0.3, "finger": 5, "position": [3, 4] },
        { "type": "touchCancel", "time": 0.35, "finger": 5, "position": [3, 4] }
    ] })");
    engine::ScriptedInputLoad load = engine::loadScriptedInput(file.path());
    ASSERT_TRUE(load.ok()) << load.error;

    engine::Input input(&load.input);
    std::vector<std::string> seen;  // "frame:finger:phase" for every touch
    for (int frame = 0; frame <= 24; ++frame) {
        // The time is computed from the frame number, not summed up. 3 / 60.0 rounds to the same
        // double as the literal 0.05, while a running sum could drift just below an event's time
        // and deliver it a frame late.
        input.beginFrame(frame / 60.0, 1.0f / 60.0f);
        for (const engine::Touch& touch : input.touches()) {
            seen.push_back(std::to_string(frame) + ":" + std::to_string(touch.fingerId) + ":" +
                           std::to_string(static_cast<int>(touch.phase)));
        }
        // Events at time 0 must already be in force after the first beginFrame.
        if (frame == 0) {
            EXPECT_EQ(input.screenWidth(), 2340);
            EXPECT_FALSE(input.mousePresent());
        }
        if (frame == 6) {
            EXPECT_TRUE(input.getKeyDown(engine::Key::W));
        }
        // The swipe starts at 0.1 and lasts 0.05, so it ends at 0.15, which is frame 9. Its last
        // touch must sit exactly on the "to" point, not on an interpolated point short of it.
        if (frame == 9) {
            EXPECT_EQ(input.getTouch(0).position, Vector2(30, 60));
        }
        if (frame == 12) {
            EXPECT_TRUE(input.getMouseButtonDown(1));
        }
    }
    // Taking the numbers from the enumerators keeps the expected list independent of their order
    // in TouchPhase.
    const auto b = static_cast<int>(TouchPhase::Began), m = static_cast<int>(TouchPhase::Moved),
               e = static_cast<int>(TouchPhase::Ended), s = static_cast<int>(TouchPhase::Stationary),
               c = static_cast<int>(TouchPhase::Canceled);
    auto entry = [](int frame, int finger, int phase) {
        return std::to_string(frame) + ":" + std::to_string(finger) + ":" + std::to_string(phase);
    };
    // Comparing the whole list also catches touches that should not be there, such as a tap
    // reported again after it ended. Finger 5 has events only in frames 15, 18 and 21; in between
    // it must still be reported, as Stationary.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        entry(3, 0, b), entry(4, 0, e),                                  // the tap
                        entry(6, 3, b), entry(7, 3, m), entry(8, 3, m), entry(9, 3, e),  // the swipe
                        entry(15, 5, b), entry(16, 5, s), entry(17, 5, s), entry(18, 5, m), entry(19, 5, s),
                        entry(20, 5, s), entry(21, 5, c)}));
    // The last event falls in frame 21 and the loop runs to frame 24, so nothing is left to play.
    EXPECT_TRUE(load.input.finished());
}

// One script that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct BadScript {
    const char* name;
    // A std::string, not a pointer, because the deep nesting case builds its text at run time.
    std::string json;
    std::vector<std::string> mentions;  // every one must appear in the error
};

class BadScripts : public testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, AreRefusedWithAClearError) {
    const BadScript& c = GetParam();
    ScriptFile file(c.json);
    engine::ScriptedInputLoad load = engine::loadScriptedInput(file.path());
    ASSERT_FALSE(load.ok());
    // rfind with start position 0 can match only at the beginning, so this is a "starts with"
    // test: the message must open with the file's path.
    EXPECT_EQ(load.error.rfind(file.path().string() + ": ", 0), 0u) << load.error;
    for (const std::string& mention : c.mentions) {
        EXPECT_NE(load.error.find(mention), std::string::npos) << "missing \"" << mention << "\" in: " << load.error;
    }
    EXPECT_TRUE(load.input.finished()) << "a refused script plays nothing";
}

INSTANTIATE_TEST_SUITE_P(
    ScriptedInput, BadScripts,
    testing::Values(
        BadScript{"MalformedJson", R"({ "events": [ { "type": "tap", )", {"event 0, after field \"type\"", "malformed JSON at line 1, column 31"}},
        BadScript{"MalformedOnALaterLine", "{ \"events\": [\n  { \"type\": \"tap\", \"time\": 0,, } ] }",
                  {"event 0, after field \"time\"", "malformed JSON at line 2, column 30", "unexpected ','"}},
        BadScript{"TimeBeyondADouble", R"({ "events": [ { "type": "tap", "time": 1e309, "position": [1, 1] } ] })",
                  {"event 0, field \"time\"", "1e309", "beyond the range of numbers"}},
        BadScript{"PositionBeyondADouble",
                  R"({ "events": [ { "type": "mouseMove", "time": 0, "position": [1, 2] },
                                   { "type": "mouseMove", "time": 0, "position": [5, 1e400] } ] })",
                  {"event 1, field \"position\"", "1e400", "line 2"}},
        BadScript{"PositionBeyondAFloat",
                  R"({ "events": [ { "type": "touchDown", "time": 0, "finger": 0, "position": [3.5e38, 1] } ] })",
                  {"event 0 (touchDown)", "field \"position\"", "3.4e38"}},
        BadScript{"HugeWholeNumber",
                  R"({ "events": [ { "type": "touchDown", "time": 0, "finger": 1e30, "position": [1, 1] } ] })",
                  {"event 0 (touchDown)", "field \"finger\"", "whole number"}},
        BadScript{"FingerBeyondAnInt",
                  R"({ "events": [ { "type": "touchDown", "time": 0, "finger": 18446744073709551615, "position": [1, 1] } ] })",
                  {"event 0 (touchDown)", "field \"finger\""}},
        BadScript{"TapEndingBeyondAnyTime",
                  R"({ "events": [ { "type": "tap", "time": 1e308, "duration": 1e308, "position": [1, 1] } ] })",
                  {"event 0 (tap)", "field \"duration\""}},
        BadScript{"SwipeEndingBeyondAnyTime",
                  R"({ "events": [ { "type": "swipe", "time": 1.7e308, "duration": 1.7e308, "from": [0, 0], "to": [1, 1] } ] })",
                  {"event 0 (swipe)", "field \"duration\""}},
        BadScript{"NestedTooDeep", "{ \"events\": [ { \"type\": \"tap\", \"time\": 0, \"position\": " +
                                       std::string(100, '[') + std::string(100, ']') + " } ] }",
                  {"event 0, field \"position\"", "nested more than"}},
        BadScript{"EmptyFile", "", {"malformed JSON"}},
        BadScript{"NoEventsArray", R"({ "event": [] })", {"\"events\""}},
        BadScript{"UnknownType",
                  R"({ "events": [ { "type": "tap", "time": 0, "position": [1, 1] }, { "type": "jump", "time": 1 } ] })",
                  {"event 1", "unknown type \"jump\""}},
        BadScript{"MissingField", R"({ "events": [ { "type": "touchDown", "time": 0, "position": [1, 2] } ] })",
                  {"event 0 (touchDown)", "missing field \"finger\""}},
        BadScript{"MissingType", R"({ "events": [ { "time": 0 } ] })", {"event 0", "missing field \"type\""}},
        BadScript{"UnknownField",
                  R"({ "events": [ { "type": "touchUp", "time": 0, "finger": 0, "position": [1, 2], "fingr": 1 } ] })",
                  {"event 0 (touchUp)", "unknown field \"fingr\""}},
        BadScript{"PositionNotAPair",
                  R"({ "events": [ { "type": "touchMove", "time": 0, "finger": 0, "position": [1] } ] })",
                  {"event 0 (touchMove)", "field \"position\""}},
        BadScript{"FingerNotWhole",
                  R"({ "events": [ { "type": "touchMove", "time": 0, "finger": 0.5, "position": [1, 1] } ] })",
                  {"field \"finger\"", "whole number"}},
        BadScript{"NegativeTime", R"({ "events": [ { "type": "mouseMove", "time": -1, "position": [1, 1] } ] })",
                  {"event 0 (mouseMove)", "field \"time\""}},
        BadScript{"ButtonOutOfRange",
                  R"({ "events": [ { "type": "mouseDown", "time": 0, "button": 3, "position": [1, 1] } ] })",
                  {"field \"button\""}},
        BadScript{"UnknownKey", R"({ "events": [ { "type": "keyDown", "time": 0, "key": "Hyper" } ] })",
                  {"event 0 (keyDown)", "unknown key \"Hyper\""}},
        BadScript{"SwipeWithoutDuration",
                  R"({ "events": [ { "type": "swipe", "time": 0, "duration": 0, "from": [0, 0], "to": [1, 1] } ] })",
                  {"event 0 (swipe)", "field \"duration\""}}),
    [](const testing::TestParamInfo<BadScript>& param) { return std::string(param.param.name); });

// Anything but a regular file is refused before a byte is read from it: a FIFO would block the
// open and the read, a device would give bytes without end.
TEST(ScriptedInput, ANonRegularFileIsRefusedWithoutBlocking) {
    // Only the temporary folder matters here: the FIFO is created inside it and so is removed
    // along with it.
    ScriptFile folder("{}");
    const std::filesystem::path fifo = folder.path().parent_path() / "fifo.json";
    // The owner may read and write the FIFO, so missing permissions cannot be the reason for the
    // refusal.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        engine::ScriptedInputLoad load = engine::loadScriptedInput(path);
        ASSERT_FALSE(load.ok()) << path;
        EXPECT_EQ(load.error.rfind(path.string() + ": ", 0), 0u) << load.error;
        EXPECT_NE(load.error.find("not a regular file"), std::string::npos) << load.error;
    }
}

TEST(ScriptedInput, AFileOverTheLimitIsRefusedUnread) {
    ScriptFile file("{}");
    // One byte over is the smallest size that must be refused.
    std::filesystem::resize_file(file.path(), engine::kMaxScriptBytes + 1);  // sparse: no disk used
    engine::ScriptedInputLoad load = engine::loadScriptedInput(file.path());
    ASSERT_FALSE(load.ok());
    EXPECT_NE(load.error.find("larger than " + std::to_string(engine::kMaxScriptBytes)), std::string::npos)
        << load.error;
}

// There is no folder at this path either. The error must still start with the path, as it does for
// files that exist.
TEST(ScriptedInput, AMissingFileIsNamed) {
    engine::ScriptedInputLoad load = engine::loadScriptedInput("/nonexistent/kestrel/session.json");
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.error.rfind("/nonexistent/kestrel/session.json: ", 0), 0u) << load.error;
}

// The same script at the same fixed frame time gives the same frames, run after run.
TEST(ScriptedInput, RunsRepeatExactly) {
    engine::ScriptedInput script;
    // Some times lie between frames on purpose: with frames 0.02 apart, 0.0137 falls between
    // frames 0 and 1, and 0.31 between frames 15 and 16. Repeatability is thus tested where
    // positions depend on the exact frame time.
    script.swipe(0.0137, 0.4, {10, 10}, {913, 407}, 1)
        .tap(0.2, {50, 50}, 2, 0.11)
        .touchDown(0.3, 3, {5, 5})
        .touchMove(0.31, 3, {6, 9})
        .touchUp(0.5, 3, {6, 9});
    auto run = [&script] {
        // Without the rewind the second run would start from a script that has already been
        // played. The Input is new in each run, so no touch state carries over either.
        script.rewind();
        engine::Input input(&script);
        std::vector<float> digest;
        for (int frame = 0; frame < 40; ++frame) {
            input.beginFrame(frame * 0.02, 0.02f);
            for (const engine::Touch& touch : input.touches()) {
                // Seven floats per touch and frame, with phase and delta included, so a difference
                // in any of them shows up in the comparison.
                digest.insert(digest.end(), {static_cast<float>(frame), static_cast<float>(touch.fingerId),
                                             static_cast<float>(touch.phase), touch.position.x, touch.position.y,
                                             touch.deltaPosition.x, touch.deltaPosition.y});
            }
        }
        return digest;
    };
    const std::vector<float> first = run();
    // Guards against two empty runs comparing equal. At seven floats per touch, more than 100
    // means at least 15 recorded touches.
    EXPECT_GT(first.size(), 100u);
    // Exact float equality is intended: a repeated run must match bit for bit in effect, not just
    // closely.
    EXPECT_EQ(run(), first);
}

}  // namespace
