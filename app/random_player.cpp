/*
 * Turns one seeded random generator into touch events, a poll at a time. A gesture is one or more
 * strokes put in strokes_; each later poll walks that list and sends a stroke's down, its moves
 * and then its up or cancel, after which the stroke is erased. A poll handles the pass-through
 * source first, then may start a gesture, then advances the strokes. Adding or removing a random
 * draw changes everything a seed plays after it.
 */
#include "app/random_player.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace app {

RandomPlayer::RandomPlayer(double seconds, std::uint64_t seed, engine::InputSource* passThrough)
    : seconds_(seconds), random_(seed), passThrough_(passThrough) {}

// The ends are pixel positions, hence the minus one: a screen 1280 wide gives x from 0 to 1279.
engine::Vector2 RandomPlayer::somewhere() {
    return {random_.range(0.0f, static_cast<float>(engine::Screen::width() - 1)),
            random_.range(0.0f, static_cast<float>(engine::Screen::height() - 1))};
}

// Gives the lowest id no queued stroke holds: with 0 and 2 taken it returns 1. Strokes still
// waiting to land count too, so fingers of one gesture never share an id.
int RandomPlayer::freeFinger() const {
    int id = 0;
    while (std::any_of(strokes_.begin(), strokes_.end(), [&](const Stroke& s) { return s.finger == id; })) ++id;
    return id;
}

void RandomPlayer::addStroke(double start, double duration, engine::Vector2 from, engine::Vector2 to) {
    Stroke stroke;
    stroke.finger = freeFinger();
    stroke.start = start;
    stroke.duration = duration;
    stroke.from = from;
    stroke.to = to;
    stroke.cancel = random_.value() < 0.03f;
    strokes_.push_back(stroke);
}

void RandomPlayer::startGesture(double now) {
    // One draw picks the kind by rising limits: 30% taps, 20% holds, 35% swipes and 15%
    // multi-finger, so 0.6 is a swipe.
    const float pick = random_.value();
    const engine::Vector2 at = somewhere();
    if (pick < 0.3f) {
        addStroke(now, random_.range(0.0f, 0.12f), at, at);
        ++started_[static_cast<int>(Kind::Tap)];
    } else if (pick < 0.5f) {
        // A held finger wanders a little, as a real one does.
        const engine::Vector2 drift{random_.range(-20.0f, 20.0f), random_.range(-20.0f, 20.0f)};
        addStroke(now, random_.range(0.4f, 3.0f), at, at + drift);
        ++started_[static_cast<int>(Kind::Hold)];
    } else if (pick < 0.85f) {
        addStroke(now, random_.range(0.05f, 1.2f), at, somewhere());
        ++started_[static_cast<int>(Kind::Swipe)];
    } else {
        // Two or three fingers, landing a moment apart, each on its own path.
        const int fingers = random_.rangeInclusive(2, 3);
        for (int i = 0; i < fingers; ++i) {
            const engine::Vector2 from = i == 0 ? at : somewhere();
            const engine::Vector2 to = random_.value() < 0.5f ? from : somewhere();
            addStroke(now + random_.range(0.0f, 0.15f), random_.range(0.1f, 1.5f), from, to);
        }
        ++started_[static_cast<int>(Kind::MultiFinger)];
    }
    // Counted from the gesture's start, not its end. After a three second hold this time has long
    // passed, and the next gesture starts on the poll after the finger lifts.
    nextGesture_ = now + random_.range(0.05f, 0.8f);
}

void RandomPlayer::poll(double unscaledTime, engine::InputEvents& out) {
    if (passThrough_) passThrough_->poll(unscaledTime, out);
    if (first_) {
        first_ = false;
        startTime_ = unscaledTime;
        nextGesture_ = unscaledTime;
        out.push_back(engine::InputEvent::devices(true, true));
    }
    // Once this turns false, fingers that are down lift on the same poll, while a stroke still
    // waiting for its start lands first and lifts on the poll after.
    const bool playing = unscaledTime - startTime_ < seconds_;
    // A new gesture only once the last one's fingers are up (multi-finger gestures make their
    // own overlaps), so every kind gets its turn.
    if (playing && strokes_.empty() && unscaledTime >= nextGesture_) startGesture(unscaledTime);

    for (auto it = strokes_.begin(); it != strokes_.end();) {
        Stroke& s = *it;
        if (unscaledTime < s.start) {
            ++it;
            continue;
        }
        const double end = s.start + s.duration;
        if (!s.down) {
            out.push_back(engine::InputEvent::fingerDown(s.finger, s.from));
            s.down = true;
            ++it;  // up at the earliest next frame, so even a tap is seen
            continue;
        }
        if (unscaledTime >= end || !playing) {
            out.push_back(s.cancel ? engine::InputEvent::fingerCancel(s.finger, s.to) : engine::InputEvent::fingerUp(s.finger, s.to));
            it = strokes_.erase(it);
            continue;
        }
        // The duration is above zero here, since a stroke of zero length has already ended in the
        // test above. Started at 2.0 and lasting 0.5, a stroke polled at 2.1 is a fifth of the
        // way.
        const float along = static_cast<float>((unscaledTime - s.start) / s.duration);
        out.push_back(engine::InputEvent::fingerMove(s.finger, s.from + (s.to - s.from) * along));
        ++it;
    }
    finished_ = !playing && strokes_.empty();
}

}  // namespace app
