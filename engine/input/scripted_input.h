#pragma once
// An input source that plays a timeline of events, for tests and headless runs. An event applies
// in the first frame whose unscaled time is at or after the event's time (within 1e-9 s, so sums
// of a fixed frame time hit their marks); with a fixed frame time a run repeats exactly. Events
// due in the same frame are delivered in time order, ties in the order they were added.
//
// Built in code:
//   ScriptedInput script;
//   script.screenSize(0, 1920, 1080).tap(0.5, {100, 200}).swipe(1.0, 0.25, {100, 100}, {600, 100});
//
// or loaded from a JSON file (times in seconds, positions in screen pixels from the bottom-left):
//   { "events": [
//       { "type": "screenSize",  "time": 0,   "width": 1920, "height": 1080 },
//       { "type": "devices",     "time": 0,   "touch": true, "mouse": false },
//       { "type": "touchDown",   "time": 0.1, "finger": 0, "position": [100, 200] },
//       { "type": "touchMove",   "time": 0.2, "finger": 0, "position": [150, 200] },
//       { "type": "touchUp",     "time": 0.3, "finger": 0, "position": [150, 200] },
//       { "type": "touchCancel", "time": 0.3, "finger": 1, "position": [10, 20] },
//       { "type": "tap",         "time": 1.0, "position": [400, 300], "finger": 0, "duration": 0 },
//       { "type": "swipe",       "time": 2.0, "duration": 0.25, "from": [100, 100], "to": [600, 100], "finger": 0 },
//       { "type": "mouseDown",   "time": 3.0, "button": 0, "position": [10, 10] },
//       { "type": "mouseMove",   "time": 3.1, "position": [20, 10] },
//       { "type": "mouseUp",     "time": 3.2, "button": 0, "position": [20, 10] },
//       { "type": "keyDown",     "time": 4.0, "key": "Left" },
//       { "type": "keyUp",       "time": 4.5, "key": "Left" }
//   ] }
// "finger" and "duration" of a tap, and "finger" of a swipe, may be left out (0). Every other field
// shown is required; unknown fields, unknown types and wrong value types are errors that name the
// file, the event's index and the field. Times must be finite and not negative; a swipe's duration
// must be above 0, and a tap's or swipe's end time finite too; positions fit a float; buttons are
// 0 (left), 1 (right), 2 (middle); key names are those of `keyName`. Every error is a text naming
// the file (and, inside the events, the event and field); nothing in a script throws.
//
// A recorded session (input_recorder.h) also holds "frameSteps": [0.0166, 0.0171, ...], the time
// step of every frame it ran, each above 0 and at most 3600 s (a stalled window makes long ones);
// a replay steps those times.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/vector2.h"

namespace engine {

class ScriptedInput final : public InputSource {
public:
    ScriptedInput& touchDown(double time, int finger, Vector2 position);
    ScriptedInput& touchMove(double time, int finger, Vector2 position);
    ScriptedInput& touchUp(double time, int finger, Vector2 position);
    ScriptedInput& touchCancel(double time, int finger, Vector2 position);
    // The finger goes down at `from` at `startTime`, moves along the straight line in every frame
    // in between (to where it is due at that frame's time) and goes up at `to` at
    // `startTime + duration`.
    ScriptedInput& swipe(double startTime, double duration, Vector2 from, Vector2 to, int finger = 0);
    // Down at `time`, up at `time + duration` at the same place. With duration 0 the touch is
    // Began in one frame and Ended in the next.
    ScriptedInput& tap(double time, Vector2 position, int finger = 0, double duration = 0);
    ScriptedInput& mouseDown(double time, int button, Vector2 position);
    ScriptedInput& mouseUp(double time, int button, Vector2 position);
    ScriptedInput& mouseMove(double time, Vector2 position);
    ScriptedInput& keyDown(double time, Key key);
    ScriptedInput& keyUp(double time, Key key);
    ScriptedInput& screenSize(double time, int width, int height);
    ScriptedInput& devices(double time, bool touchSupported, bool mousePresent);

    void poll(double unscaledTime, InputEvents& out) override;

    // Whether every event has been delivered.
    bool finished() const;
    // Starts the timeline again from the beginning.
    void rewind();

private:
    struct Timed {
        double time = 0;
        size_t order = 0;  // ties keep the order of adding
        InputEvent event;
    };
    struct Swipe {
        double start = 0;
        double duration = 0;
        Vector2 from;
        Vector2 to;
        int finger = 0;
        bool down = false;  // its down event went out in an earlier poll
        bool up = false;    // its up event went out
    };

    ScriptedInput& add(double time, const InputEvent& event);

    std::vector<Timed> events_;  // kept sorted by (time, order)
    std::vector<Swipe> swipes_;
    size_t next_ = 0;
    size_t added_ = 0;
};

struct ScriptedInputLoad {
    ScriptedInput input;
    std::vector<float> frameSteps;  // "frameSteps" of a recorded session; empty when not given
    std::string error;  // empty on success; names the file, the event index and the field

    bool ok() const { return error.empty(); }
};

// Scripts are kilobytes; a file over this, or anything but a regular file, is refused unread.
inline constexpr std::uint64_t kMaxScriptBytes = std::uint64_t{64} << 20;

ScriptedInputLoad loadScriptedInput(const std::filesystem::path& path);
// The same from JSON text; `sourceName` stands for the file name in error texts.
ScriptedInputLoad parseScriptedInput(std::string_view json, std::string_view sourceName);

}  // namespace engine
