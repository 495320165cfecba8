#pragma once
// Raw input as a backend (SDL, a test script) delivers it. `Input` turns these events into the
// per-frame state the game reads.
//
// Positions are in the game's screen coordinates: pixels, origin at the bottom-left corner, y up.
// A backend whose system counts from the top (SDL does) converts with y = height - y.
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vector2.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

struct InputEvent {
    enum class Type {
        FingerDown, FingerMove, FingerUp, FingerCancel,  // finger, position
        MouseButtonDown, MouseButtonUp,                   // button, position
        MouseMove,                                        // position
        KeyDown, KeyUp,                                   // key
        ScreenSize,                                       // width, height
        Devices,                                          // touchSupported, mousePresent
    };

    Type type = Type::MouseMove;
    int finger = 0;
    Vector2 position;
    int button = 0;
    Key key = Key::Space;
    int width = 0;
    int height = 0;
    bool touchSupported = true;
    bool mousePresent = false;

    static InputEvent fingerDown(int finger, Vector2 position) { return fingerEvent(Type::FingerDown, finger, position); }
    static InputEvent fingerMove(int finger, Vector2 position) { return fingerEvent(Type::FingerMove, finger, position); }
    static InputEvent fingerUp(int finger, Vector2 position) { return fingerEvent(Type::FingerUp, finger, position); }
    static InputEvent fingerCancel(int finger, Vector2 position) { return fingerEvent(Type::FingerCancel, finger, position); }
    static InputEvent mouseButtonDown(int button, Vector2 position) { return mouseEvent(Type::MouseButtonDown, button, position); }
    static InputEvent mouseButtonUp(int button, Vector2 position) { return mouseEvent(Type::MouseButtonUp, button, position); }
    static InputEvent mouseMove(Vector2 position) { return mouseEvent(Type::MouseMove, 0, position); }
    static InputEvent keyDown(Key key) { return keyEvent(Type::KeyDown, key); }
    static InputEvent keyUp(Key key) { return keyEvent(Type::KeyUp, key); }
    static InputEvent screenSize(int width, int height) {
        InputEvent event;
        event.type = Type::ScreenSize;
        event.width = width;
        event.height = height;
        return event;
    }
    static InputEvent devices(bool touchSupported, bool mousePresent) {
        InputEvent event;
        event.type = Type::Devices;
        event.touchSupported = touchSupported;
        event.mousePresent = mousePresent;
        return event;
    }

private:
    static InputEvent fingerEvent(Type type, int finger, Vector2 position) {
        InputEvent event;
        event.type = type;
        event.finger = finger;
        event.position = position;
        return event;
    }
    static InputEvent mouseEvent(Type type, int button, Vector2 position) {
        InputEvent event;
        event.type = type;
        event.button = button;
        event.position = position;
        return event;
    }
    static InputEvent keyEvent(Type type, Key key) {
        InputEvent event;
        event.type = type;
        event.key = key;
        return event;
    }
};

using InputEvents = std::vector<InputEvent>;

// A backend. `Input::beginFrame` calls `poll` once per frame; the source appends, in the order they
// happened, every event since the previous poll. `unscaledTime` is the real clock of the frame
// that is starting (scripted sources play their timeline against it).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(double unscaledTime, InputEvents& out) = 0;
};

}  // namespace engine
