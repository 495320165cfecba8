#pragma once
// Whole sessions of the demo level for replay tests: the level loaded into a content world and
// played one frame per given time step from an input source, recorded on the way.
#include <functional>
#include <string>
#include <vector>

#include "app/state_digest.h"
#include "engine/input/input_source.h"
#include "engine/math/vector3.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {

struct SessionResult {
    app::StateDigest digest;
    engine::Vector3 boyStart;  // after the load frame
    engine::Vector3 boyEnd;
    std::string recording;     // what reached Input, with the steps, as --input reads it
    std::string report;        // the run report (--report) at the end of the session
    int frames = 0;
};

// Loads "Platformer Level" and runs a frame per step with `source` (may be nullptr) behind a
// recorder; `beforeFrame(i)` runs before frame i, and `until(i)`, after frame i, ends the session
// there when it answers true (the recording then holds the frames run). The save record is
// dropped first, so each session starts from the same (new) game.
SessionResult playDemoLevel(ContentWorld& content, engine::InputSource* source, const std::vector<float>& steps,
                            const std::function<void(int)>& beforeFrame = {},
                            const std::function<bool(int)>& until = {});

// Replays a recording as `kestrel --headless --input FILE` does (the file, its frame count and
// steps, the headless screen), in a fresh content world, or in `content` (a new one), which is
// kept for a look at what the session left (its save file).
SessionResult replayHeadless(const std::string& recording);
SessionResult replayHeadless(const std::string& recording, ContentWorld& content);

// Frame steps that wander as a real clock's do (between about 14 and 21 ms), repeatably.
std::vector<float> unevenSteps(int frames);

}  // namespace scenario_test
