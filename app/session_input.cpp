/*
 * Builds a run's input as a chain of sources, each wrapping the one before, and supplies the time
 * step of each frame. create() stacks them from the inside out: the window, script or random
 * player first, then the headless screen, then the recorder. Polling the outermost one pulls
 * events through the rest. beginFrame has to be called for every frame, because finished() counts
 * on it and the recorder learns its steps there.
 */
#include "app/session_input.h"

#include <algorithm>
#include <cmath>

#include "app/command_line.h"
#include "app/random_player.h"
#include "engine/platform/files.h"
#include "engine/render/screen.h"

namespace app {

// Headless: reports the screen's size first, then passes events on, making scripted sizes the
// screen's as well.
class SessionInput::HeadlessScreen final : public engine::InputSource {
public:
    explicit HeadlessScreen(engine::InputSource* source) : source_(source) {}
    void poll(double unscaledTime, engine::InputEvents& out) override {
        if (first_) out.push_back(engine::InputEvent::screenSize(engine::Screen::width(), engine::Screen::height()));
        first_ = false;
        // Marks where the source's own events start, so the size reported above is not set on the
        // screen again.
        const size_t from = out.size();
        if (source_) source_->poll(unscaledTime, out);
        for (size_t i = from; i < out.size(); ++i) {
            if (out[i].type == engine::InputEvent::Type::ScreenSize) engine::Screen::setSize(out[i].width, out[i].height);
        }
    }

private:
    engine::InputSource* source_;
    bool first_ = true;
};

// A windowed replay: the window is still polled, so closing and resizing it work, but only the
// script's input reaches the game.
class SessionInput::WindowBehindScript final : public engine::InputSource {
public:
    WindowBehindScript(engine::InputSource& window, engine::InputSource& script) : window_(window), script_(script) {}
    void poll(double unscaledTime, engine::InputEvents& out) override {
        // The window's events land here and are dropped; sources append, so without clearing the
        // list would grow all run.
        ignored_.clear();
        window_.poll(unscaledTime, ignored_);
        script_.poll(unscaledTime, out);
    }

private:
    engine::InputSource& window_;
    engine::InputSource& script_;
    engine::InputEvents ignored_;
};

namespace {
constexpr float kMinimumStep = 1e-6f;
}  // namespace

// Defined here, where RandomPlayer and the nested sources are complete types, as the unique_ptr
// members need to destroy them.
SessionInput::SessionInput() = default;
SessionInput::~SessionInput() = default;

// The wrappers hold plain pointers and references to each other, so the window must outlive the
// session, and the session whatever polls source().
std::unique_ptr<SessionInput> SessionInput::create(const CommandLine& options, engine::InputSource* window, std::string& error) {
    std::unique_ptr<SessionInput> session(new SessionInput());
    engine::InputSource* source = window;
    if (options.inputScript) {
        engine::ScriptedInputLoad loaded = engine::loadScriptedInput(*options.inputScript);
        if (!loaded.ok()) {
            error = loaded.error;
            return nullptr;
        }
        session->script_ = std::make_unique<engine::ScriptedInput>(std::move(loaded.input));
        session->recordedSteps_ = std::move(loaded.frameSteps);
        source = session->script_.get();
        if (window) {
            session->windowBehindScript_ = std::make_unique<WindowBehindScript>(*window, *session->script_);
            source = session->windowBehindScript_.get();
        }
    }
    if (options.monkeySeconds) {
        session->monkeySeconds_ = *options.monkeySeconds;
        session->monkey_ = std::make_unique<RandomPlayer>(*options.monkeySeconds, options.seed, window);
        source = session->monkey_.get();
    }
    if (options.headless) {
        session->headlessScreen_ = std::make_unique<HeadlessScreen>(source);
        source = session->headlessScreen_.get();
    }
    if (options.record) {
        // Outermost, so the recording also holds the opening size that the headless screen adds.
        session->recorder_ = std::make_unique<engine::InputRecorder>(source);
        session->recordPath_ = options.record;
        source = session->recorder_.get();
    }
    session->top_ = source;
    return session;
}

// Recorded steps win over the random player. A play of 10 seconds at 0.25 a frame gives 40 + 2 =
// 42 frames. frameStep divides, so it must be above 0.
std::optional<int> SessionInput::naturalFrameCount(float frameStep) const {
    if (!recordedSteps_.empty()) return static_cast<int>(recordedSteps_.size());
    // A frame more than the play lasts, for the last fingers to lift.
    if (monkey_) return static_cast<int>(std::ceil(monkeySeconds_ / frameStep)) + 2;
    return std::nullopt;
}

float SessionInput::beginFrame(int frame, float fallback) {
    framesBegun_ = frame + 1;
    // A live step is never 0: events of two frames at one time would replay in the first.
    const float step = frame >= 0 && static_cast<size_t>(frame) < recordedSteps_.size() ? recordedSteps_[frame]
                                                                                        : std::max(fallback, kMinimumStep);
    if (recorder_) recorder_->beginFrame(step);
    return step;
}

// With 3 recorded steps this turns true as soon as beginFrame(2) returns, so ask after the frame
// has run, or the last one is lost.
bool SessionInput::finished() const {
    if (monkey_) return monkey_->finished();
    return !recordedSteps_.empty() && static_cast<size_t>(framesBegun_) >= recordedSteps_.size();
}

// Having nothing to record counts as success and leaves `error` untouched.
bool SessionInput::finish(std::string& error) {
    if (!recorder_ || !recordPath_) return true;
    const engine::FileStatus status = engine::writeFileAtomic(*recordPath_, recorder_->json());
    error = status.error;
    return status.ok();
}

}  // namespace app
