#pragma once
// RandomPlayer: plays the game with random fingers for a given time, to find faults nobody
// scripted: taps, holds, swipes and gestures of two or three fingers at once, with pauses in
// between, anywhere on the screen. A seed gives the same play every time, so what it finds can be
// played again (and recorded, since it is an ordinary input source).
//
// It is a touch screen: its first poll reports touch (and a mouse) present. Another source (the
// window) may be given to pass through, so closing or resizing the window still works while it
// plays. Positions use the screen size Input was last told (engine::Screen).
#include <cstdint>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/random.h"

namespace app {

class RandomPlayer final : public engine::InputSource {
public:
    // Plays for `seconds` of the real clock, counted from its first poll.
    RandomPlayer(double seconds, std::uint64_t seed, engine::InputSource* passThrough = nullptr);

    void poll(double unscaledTime, engine::InputEvents& out) override;

    // Whether its time is up and every finger has lifted.
    bool finished() const { return finished_; }
    // Gestures started so far, by kind (for a run's summary and tests).
    enum class Kind { Tap, Hold, Swipe, MultiFinger };
    int started(Kind kind) const { return started_[static_cast<int>(kind)]; }

private:
    struct Stroke {  // one finger's path from down to up
        int finger = 0;
        double start = 0;
        double duration = 0;
        engine::Vector2 from;
        engine::Vector2 to;
        bool down = false;
        bool cancel = false;  // ends as taken away by the system instead of lifted
    };

    void startGesture(double now);
    void addStroke(double start, double duration, engine::Vector2 from, engine::Vector2 to);
    engine::Vector2 somewhere();
    int freeFinger() const;

    double seconds_;
    engine::Random random_;
    engine::InputSource* passThrough_;
    bool first_ = true;
    bool finished_ = false;
    double startTime_ = 0;
    double nextGesture_ = 0;
    std::vector<Stroke> strokes_;
    int started_[4] = {};
};

}  // namespace app
