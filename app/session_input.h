#pragma once
// SessionInput: where a run's input comes from and where it goes, chosen from the command line.
//   - the source: a script or a recorded session (--input), the random player (--monkey), the
//     window (a windowed run), or nothing (a headless run without input);
//   - headless runs: the screen size is reported first (a picture's size, or engine::Screen's),
//     and sizes the script reports set engine::Screen too, so touches and camera rays agree as
//     they did in the window a session was recorded in;
//   - --record: everything that reaches Input is kept, with every frame's time step.
// The run loop asks it for each frame's step: a recorded session's steps, else its own.
#include <memory>
#include <optional>
#include <string>

#include "engine/input/input_recorder.h"
#include "engine/input/input_source.h"
#include "engine/input/scripted_input.h"

namespace app {

struct CommandLine;
class RandomPlayer;

class SessionInput {
public:
    // nullptr with the reason in `error` when the script cannot be read. `window` is the
    // window's own input (nullptr in headless runs).
    static std::unique_ptr<SessionInput> create(const CommandLine& options, engine::InputSource* window, std::string& error);
    ~SessionInput();

    // What Input polls (nullptr: no input at all).
    engine::InputSource* source() { return top_; }

    // How many frames the run takes when --frames does not say: as many as were recorded, as
    // long as the random player plays (at `frameStep` a frame), else nothing to say.
    std::optional<int> naturalFrameCount(float frameStep) const;
    // The step of frame `frame` (from 0): the recorded one while there is one, else `fallback`.
    // Also tells the recorder.
    float beginFrame(int frame, float fallback);
    // The random player finished, or every recorded frame ran (a windowed run ends then).
    bool finished() const;

    // Writes the recording (when --record asked for one); false with the reason in `error`.
    bool finish(std::string& error);

private:
    SessionInput();
    class HeadlessScreen;
    class WindowBehindScript;

    std::unique_ptr<engine::ScriptedInput> script_;
    std::vector<float> recordedSteps_;
    std::unique_ptr<WindowBehindScript> windowBehindScript_;
    int framesBegun_ = 0;
    std::unique_ptr<RandomPlayer> monkey_;
    double monkeySeconds_ = 0;
    std::unique_ptr<HeadlessScreen> headlessScreen_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    std::optional<std::string> recordPath_;
    engine::InputSource* top_ = nullptr;
};

}  // namespace app
