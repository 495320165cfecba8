#pragma once
// InputRecorder: sits between a backend and Input and keeps everything that passes, so a played
// session can be written down and played again. Each frame's time step is kept as well, since a
// windowed session runs at the speed of the real clock: a replay that steps the same times sees
// every event at the same frame and ends in the same state.
//
// The file is the scripted-input format (scripted_input.h) with one more field, "frameSteps":
// the time step of every frame in order. Every event carries the unscaled time of the frame that
// polled it, so it applies in that same frame again.
//
//   InputRecorder recorder(&window);
//   input.setSource(&recorder);
//   recorder.beginFrame(dt); engine.runFrame(dt);  // every frame
//   writeFileAtomic("session.json", recorder.json());
#include <string>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class InputRecorder final : public InputSource {
public:
    // `source` is polled and passed on (not owned; nullptr: a session without input).
    explicit InputRecorder(InputSource* source) : source_(source) {}

    // The time step of the frame about to run; call it before each frame.
    void beginFrame(float frameStep) { frameSteps_.push_back(frameStep); }

    void poll(double unscaledTime, InputEvents& out) override;

    const std::vector<float>& frameSteps() const { return frameSteps_; }
    size_t eventCount() const { return events_.size(); }

    // The session as scripted-input JSON text (numbers written so they read back exactly).
    std::string json() const;

private:
    struct Recorded {
        double time = 0;
        InputEvent event;
    };

    InputSource* source_;
    std::vector<float> frameSteps_;
    std::vector<Recorded> events_;
};

}  // namespace engine
