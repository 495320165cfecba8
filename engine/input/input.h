#pragma once
// The current frame's input: touches, the mouse, keys, the two movement axes and the screen size.
// The engine calls `beginFrame` at the start of every frame; everything read afterwards describes
// that frame and stays the same until the next one.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y up, for touches
// and for the mouse alike.
//
// Touch phases. A finger that went down this frame is Began; one that went up is Ended (or Canceled
// when the system took it away). Both last exactly one frame: when a finger goes down and up
// within one frame, Began is reported in that frame and Ended in the next (the later events of
// that finger wait a frame, in order). In between, a touch is Moved in a frame where its position
// changed and Stationary otherwise. `deltaPosition` and `deltaTime` are per frame. Touches are
// listed in the order their fingers went down.
//
// Mouse and touches. Input never turns the mouse into a touch: where the game has no touches it
// reads the mouse itself (the touch movement falls back to the pressed left button, the tap attack
// treats the mouse as one more finger), so a touch made from the mouse would be seen twice. The
// other way round, while `simulateMouseWithTouches` is on (the default), the first finger to go
// down also drives the mouse: its position is the mouse position and it holds the left button
// until it lifts (other fingers down at the same time do not). The pointer schemes that read only
// the left button and the mouse position thereby work on a touch screen. The tap attack switches
// the simulation off, since it reads every finger itself.
//
// Buttons and keys follow the same rule as touches: a press and a release within one frame show
// the press in that frame and the release in the next, so no press is ever lost.
//
// Axes "Horizontal" (Left/A = -1, Right/D = +1) and "Vertical" (Down/S = -1, Up/W = +1):
// `getAxisRaw` is -1, 0 or 1 from the keys held; `getAxis` moves toward it at 3 units per second
// and back to 0 at 3 units per second when released, jumping to 0 first when the direction reverses.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

namespace engine {

class Input {
public:
    static constexpr float kAxisSensitivity = 3.0f;  // units per second toward the pressed direction
    static constexpr float kAxisGravity = 3.0f;      // units per second back to 0
    static constexpr int kDefaultScreenWidth = 1920;  // until the backend reports the real size
    static constexpr int kDefaultScreenHeight = 1080;
    // A touch is a tap when it ends within this time of going down and this far of where it went
    // down; the next touch counts as one more tap when it goes down that soon and near after it.
    static constexpr double kMultiTapTime = 0.3;
    static constexpr float kMultiTapDistance = 30.0f;

    Input() = default;
    explicit Input(InputSource* source) : source_(source) {}
    ~Input();  // uninstalls itself when it is the current input
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The backend polled each frame (not owned; it must outlive its use here). nullptr: no input.
    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    // Samples the source and derives this frame's state. `unscaledTime` is the real clock at the
    // start of the frame, `unscaledDeltaTime` the real length of the previous frame.
    void beginFrame(double unscaledTime, float unscaledDeltaTime);

    // --- touches ---
    bool touchSupported() const { return touchSupported_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // --- mouse (buttons: 0 left, 1 right, 2 middle) ---
    // Whether a mouse is attached: the source says so, or a mouse event has arrived.
    bool mousePresent() const { return mousePresent_; }
    Vector2 mousePosition() const { return mousePosition_; }
    bool getMouseButton(int button) const;      // held this frame
    bool getMouseButtonDown(int button) const;  // pressed in this frame
    bool getMouseButtonUp(int button) const;    // released in this frame
    bool simulateMouseWithTouches() const { return simulateMouseWithTouches_; }
    void setSimulateMouseWithTouches(bool simulate);

    // --- keys ---
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;

    // --- axes ("Horizontal", "Vertical"; any other name logs an error once and reads 0) ---
    float getAxis(std::string_view axisName) const;
    float getAxisRaw(std::string_view axisName) const;

    // --- screen, in pixels ---
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 previousPosition;  // at the end of the previous frame
        Vector2 downPosition;
        double downTime = 0;
        int tapCount = 1;
        bool began = false;   // went down this frame
        bool ended = false;   // went up (or was canceled) this frame
        bool canceled = false;
    };

    struct ButtonState {
        bool held = false;
        bool down = false;  // pressed this frame
        bool up = false;    // released this frame
    };

    // Per-frame record of which channels already changed, so a second change waits a frame.
    struct Blocked {
        std::set<int> fingers;
        bool mouse = false;
        std::array<bool, kKeyCount> keys{};
    };

    bool applyEvent(const InputEvent& event, double time, Blocked& blocked);  // false: wait a frame
    bool applyFinger(const InputEvent& event, double time);
    bool applyMouseButton(const InputEvent& event);
    bool applyKey(const InputEvent& event);
    Finger* findFinger(int id);
    void buildTouches(float deltaTime);
    void simulateMouse();
    void updateAxes(float deltaTime);
    int axisIndex(std::string_view axisName) const;
    float rawAxis(int axis) const;

    InputSource* source_ = nullptr;
    InputEvents pending_;  // events held back to the next frame, in order
    InputEvents polled_;

    std::vector<Finger> fingers_;  // in the order they went down
    std::vector<Touch> touches_;
    bool touchSupported_ = true;

    // Last tap, for counting multiple taps.
    std::optional<Vector2> lastTapPosition_;
    double lastTapTime_ = 0;
    int lastTapCount_ = 0;

    bool mousePresent_ = false;
    bool simulateMouseWithTouches_ = true;
    Vector2 mousePosition_;
    std::array<ButtonState, kMouseButtonCount> realButtons_{};
    std::array<ButtonState, kMouseButtonCount> buttons_{};  // real buttons plus the simulated left
    std::optional<int> simulatingFinger_;

    std::array<ButtonState, kKeyCount> keys_{};

    std::array<float, 2> axisValues_{};
    mutable std::set<std::string, std::less<>> reportedAxisNames_;

    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
};

// The process-wide input the game reads, installed by the services object; reading it before
// stops the program naming "input".
Input& input();

// Installs an Input for a scope, then restores the one before (the services object).
class ScopedInput {
public:
    explicit ScopedInput(Input& current);
    ~ScopedInput();
    ScopedInput(const ScopedInput&) = delete;
    ScopedInput& operator=(const ScopedInput&) = delete;

private:
    Input* previous_;
};

}  // namespace engine
