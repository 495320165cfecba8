/*
 * Turns a stream of polled input events into one steady snapshot per frame, which the getters then
 * read. beginFrame clears the last frame's edges, replays the events held back before the newly
 * polled ones, then derives touches, mouse buttons and axes from the result. An event that would
 * hide an edge already shown this frame is refused, goes to pending_ and blocks the rest of its
 * channel, so order within a channel is kept. The installed Input is a single pointer that
 * ScopedInput swaps and input() reads.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/service_slot.h"

namespace engine {
namespace {

constexpr int kHorizontal = 0;
constexpr int kVertical = 1;

// Steps without overshooting: with maxDelta 0.25, 0.5 towards 1 gives 0.75, and 0.9 gives exactly
// 1.
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Must pass before a button is cast to size_t, where a negative number would become a huge index.
bool validButton(int button) { return button >= 0 && button < kMouseButtonCount; }

// The result indexes keys_ with no range check, so a Key's value must be below kKeyCount.
size_t keyIndex(Key key) { return static_cast<size_t>(key); }

// Returns the pointer by reference so that callers can assign it as well as read it.
Input*& current() {
    static Input* installed = nullptr;
    return installed;
}

}  // namespace

// Clears the pointer only if it is this object, so destroying another Input leaves the installed
// one in place.
Input::~Input() {
    if (current() == this) current() = nullptr;
}

void Input::beginFrame(double unscaledTime, float unscaledDeltaTime) {
    // Last frame's edges are over: lifted fingers leave, positions become the previous ones.
    std::erase_if(fingers_, [](const Finger& finger) { return finger.ended; });
    for (Finger& finger : fingers_) {
        finger.previousPosition = finger.position;
        finger.began = false;
    }
    // Only the edges are cleared; held carries over until a release is applied.
    for (ButtonState& button : realButtons_) button.down = button.up = false;
    for (ButtonState& key : keys_) key.down = key.up = false;
    // Runs after lifted fingers are erased and before new events, so a finger that reuses the id
    // this frame is not taken for the old driver.
    if (simulatingFinger_ && !findFinger(*simulatingFinger_)) simulatingFinger_.reset();

    // Events held back last frame come first, then the new ones, all in order.
    InputEvents events;
    // The swap leaves pending_ empty, so the loop below can refill it without changing the list it
    // walks.
    events.swap(pending_);
    polled_.clear();
    if (source_) source_->poll(unscaledTime, polled_);
    events.insert(events.end(), polled_.begin(), polled_.end());

    Blocked blocked;
    for (const InputEvent& event : events) {
        if (!applyEvent(event, unscaledTime, blocked)) pending_.push_back(event);
    }

    // These steps read the finger and button state, so they come after every event has been
    // applied or held back.
    buildTouches(unscaledDeltaTime);
    simulateMouse();
    updateAxes(unscaledDeltaTime);
}

// Returns false when the event must wait. Blocking keeps later events of that channel behind it:
// for down, up, down of one finger in a frame, the up waits, and the second down would otherwise
// count as a repeated down and be lost. Other fingers and keys carry on.
bool Input::applyEvent(const InputEvent& event, double time, Blocked& blocked) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::FingerDown:
        case Type::FingerMove:
        case Type::FingerUp:
        case Type::FingerCancel:
            if (blocked.fingers.count(event.finger) == 0 && applyFinger(event, time)) return true;
            blocked.fingers.insert(event.finger);
            return false;
        case Type::MouseButtonDown:
        case Type::MouseButtonUp:
        case Type::MouseMove:
            // The mouse is one channel: once a button waits, later moves wait too, so the position
            // each frame reports is the one that goes with its buttons.
            if (!blocked.mouse && applyMouseButton(event)) return true;
            blocked.mouse = true;
            return false;
        case Type::KeyDown:
        case Type::KeyUp:
            if (!blocked.keys[keyIndex(event.key)] && applyKey(event)) return true;
            blocked.keys[keyIndex(event.key)] = true;
            return false;
        case Type::ScreenSize:
            // A minimised window may report 0; keep sizes usable as divisors.
            screenWidth_ = std::max(1, event.width);
            screenHeight_ = std::max(1, event.height);
            return true;
        case Type::Devices:
            touchSupported_ = event.touchSupported;
            mousePresent_ = event.mousePresent;
            return true;
    }
    return true;
}

// The pointer goes into fingers_, so adding or erasing a finger invalidates it.
Input::Finger* Input::findFinger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

// True means consumed, even if the event had no effect. The time is that of the frame applying the
// event, so an up held back a frame is measured from the later frame.
bool Input::applyFinger(const InputEvent& event, double time) {
    Finger* finger = findFinger(event.finger);
    switch (event.type) {
        case InputEvent::Type::FingerDown: {
            if (finger && finger->ended) return false;  // the same finger again: next frame
            if (finger) {                               // a repeated down is a move
                finger->position = event.position;
                return true;
            }
            Finger added;
            added.id = event.finger;
            added.position = added.previousPosition = added.downPosition = event.position;
            added.downTime = time;
            added.began = true;
            added.tapCount = 1;
            // The tap record is shared by all fingers. After a tap that ended at 1.0 s, a down at
            // 1.2 s and 10 pixels away gets tapCount 2, while one at 1.4 s stays at 1.
            if (lastTapPosition_ && time - lastTapTime_ <= kMultiTapTime &&
                Vector2::distance(*lastTapPosition_, event.position) <= kMultiTapDistance) {
                added.tapCount = lastTapCount_ + 1;
            }
            fingers_.push_back(added);
            return true;
        }
        case InputEvent::Type::FingerMove:
            // A move of a finger that is not down (or already lifted) has nothing to move.
            if (finger && !finger->ended) finger->position = event.position;
            return true;
        case InputEvent::Type::FingerUp:
        case InputEvent::Type::FingerCancel: {
            if (!finger || finger->ended) return true;
            if (finger->began) return false;  // let Began show for a whole frame first
            finger->position = event.position;
            // The finger stays listed so that buildTouches can report its last phase; the next
            // beginFrame erases it.
            finger->ended = true;
            finger->canceled = event.type == InputEvent::Type::FingerCancel;
            if (!finger->canceled && time - finger->downTime <= kMultiTapTime &&
                Vector2::distance(finger->downPosition, event.position) <= kMultiTapDistance) {
                lastTapPosition_ = event.position;
                lastTapTime_ = time;
                lastTapCount_ = finger->tapCount;
            } else {
                // A long press, a drag or a cancel breaks the chain, so the next down counts as 1.
                lastTapPosition_.reset();
            }
            return true;
        }
        default:
            return true;
    }
}

// The position is stored only when the event is consumed, so a release that waits does not move
// the mouse early.
bool Input::applyMouseButton(const InputEvent& event) {
    if (event.type == InputEvent::Type::MouseMove) {
        mousePresent_ = true;
        mousePosition_ = event.position;
        return true;
    }
    if (!validButton(event.button)) return true;  // buttons the game does not read
    ButtonState& button = realButtons_[static_cast<size_t>(event.button)];
    const bool press = event.type == InputEvent::Type::MouseButtonDown;
    if (button.held == press) {  // repeated press or release: only the position changes
        mousePresent_ = true;
        mousePosition_ = event.position;
        return true;
    }
    // A release after a press in the same frame finds down set and waits; a press after a release
    // finds up set and waits.
    if (press ? button.up : button.down) return false;  // second change this frame: next frame
    mousePresent_ = true;
    mousePosition_ = event.position;
    button.held = press;
    (press ? button.down : button.up) = true;
    return true;
}

bool Input::applyKey(const InputEvent& event) {
    ButtonState& key = keys_[keyIndex(event.key)];
    const bool press = event.type == InputEvent::Type::KeyDown;
    if (key.held == press) return true;  // key repeat
    if (press ? key.up : key.down) return false;
    key.held = press;
    (press ? key.down : key.up) = true;
    return true;
}

// A finger that moves in the frame it went down reports Began at its latest position, and that
// motion never appears in a delta, since the next frame starts from there.
void Input::buildTouches(float deltaTime) {
    touches_.clear();
    touches_.reserve(fingers_.size());
    for (const Finger& finger : fingers_) {
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        touch.tapCount = finger.tapCount;
        if (finger.began) {
            touch.phase = TouchPhase::Began;
        } else {
            touch.deltaPosition = finger.position - finger.previousPosition;
            touch.deltaTime = deltaTime;
            if (finger.ended) {
                touch.phase = finger.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            } else {
                // Compares only the frame's start and end, so moving away and back within a frame
                // reads as Stationary.
                touch.phase = finger.position == finger.previousPosition ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        touches_.push_back(touch);
    }
}

// Starts from a copy, so a simulated press never leaks into realButtons_, which applyMouseButton
// relies on to spot repeats.
void Input::simulateMouse() {
    buttons_ = realButtons_;
    if (!simulateMouseWithTouches_) return;
    if (!simulatingFinger_) {
        // Only a finger that began this frame can become the driver; one already down when the
        // driver lifts does not take over.
        auto began = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.began; });
        if (began != fingers_.end()) simulatingFinger_ = began->id;
    }
    if (!simulatingFinger_) return;
    const Finger* finger = findFinger(*simulatingFinger_);
    if (!finger) return;
    ButtonState& left = buttons_[static_cast<size_t>(MouseButton::Left)];
    const bool realHeld = realButtons_[static_cast<size_t>(MouseButton::Left)].held;
    // On the lifting frame held drops and up is set, unless the real left button is held, which
    // hides the finger's edges. The position stays at the finger's last place until another event
    // or finger moves it.
    left.held = left.held || !finger->ended;
    left.down = left.down || (finger->began && !realHeld);
    left.up = left.up || (finger->ended && !realHeld);
    mousePosition_ = finger->position;
}

// Switching off takes effect within the current frame, though mousePosition_ keeps its value;
// switching on shows from the next beginFrame.
void Input::setSimulateMouseWithTouches(bool simulate) {
    simulateMouseWithTouches_ = simulate;
    if (!simulate) {
        simulatingFinger_.reset();
        buttons_ = realButtons_;
    }
}

bool Input::getMouseButton(int button) const {
    return validButton(button) && buttons_[static_cast<size_t>(button)].held;
}

bool Input::getMouseButtonDown(int button) const {
    return validButton(button) && buttons_[static_cast<size_t>(button)].down;
}

bool Input::getMouseButtonUp(int button) const {
    return validButton(button) && buttons_[static_cast<size_t>(button)].up;
}

bool Input::getKey(Key key) const { return keys_[keyIndex(key)].held; }
bool Input::getKeyDown(Key key) const { return keys_[keyIndex(key)].down; }
bool Input::getKeyUp(Key key) const { return keys_[keyIndex(key)].up; }

// The reference lasts until the next beginFrame rebuilds the list. Where asserts are compiled out,
// a bad index yields the static default touch.
const Touch& Input::getTouch(int index) const {
    assert(index >= 0 && index < touchCount() && "getTouch: index must be below touchCount()");
    static const Touch none{};
    return index >= 0 && index < touchCount() ? touches_[static_cast<size_t>(index)] : none;
}

// Opposite keys held together cancel to 0. An axis other than kHorizontal is read as vertical.
float Input::rawAxis(int axis) const {
    auto held = [this](Key a, Key b) { return getKey(a) || getKey(b); };
    bool negative = axis == kHorizontal ? held(Key::Left, Key::A) : held(Key::Down, Key::S);
    bool positive = axis == kHorizontal ? held(Key::Right, Key::D) : held(Key::Up, Key::W);
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// With a 0.1 s frame the step is 0.3, so a held key gives 0.3, 0.6, 0.9, 1. Reversing at 0.6 goes
// to 0 and on to -0.3 in the same frame.
void Input::updateAxes(float deltaTime) {
    for (int axis : {kHorizontal, kVertical}) {
        float& value = axisValues_[static_cast<size_t>(axis)];
        const float target = rawAxis(axis);
        if (target != 0.0f) {
            if (value * target < 0.0f) value = 0.0f;  // reversing starts from the middle
            value = moveTowards(value, target, kAxisSensitivity * deltaTime);
        } else {
            value = moveTowards(value, 0.0f, kAxisGravity * deltaTime);
        }
    }
}

// Returns -1 for an unknown name, which callers must test before indexing. The name is remembered
// so that a query repeated each frame logs once.
int Input::axisIndex(std::string_view axisName) const {
    if (axisName == "Horizontal") return kHorizontal;
    if (axisName == "Vertical") return kVertical;
    if (reportedAxisNames_.find(axisName) == reportedAxisNames_.end()) {
        reportedAxisNames_.emplace(axisName);
        log::error("Input axis is not set up: " + std::string(axisName));
    }
    return -1;
}

float Input::getAxis(std::string_view axisName) const {
    int axis = axisIndex(axisName);
    return axis < 0 ? 0.0f : axisValues_[static_cast<size_t>(axis)];
}

float Input::getAxisRaw(std::string_view axisName) const {
    int axis = axisIndex(axisName);
    return axis < 0 ? 0.0f : rawAxis(axis);
}

// Relies on missingService not returning, because the pointer is dereferenced right after.
Input& input() {
    if (!current()) missingService("input");
    return *current();
}

// Saves the old pointer before replacing it, so nested scopes must end in reverse order.
ScopedInput::ScopedInput(Input& installed) : previous_(current()) { current() = &installed; }

ScopedInput::~ScopedInput() { current() = previous_; }

}  // namespace engine
