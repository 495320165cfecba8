#pragma once
// Turns SDL's input events into the game's InputEvents: pixels of the drawable, origin at the
// bottom-left. Mouse events SDL makes up from touches are dropped (the game's Input already lets
// the first finger drive the mouse), and each finger gets a small id, the lowest free one, for as
// long as it stays down. Private to the backend.
#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/input/input_source.h"

namespace engine::sdl_gl {

struct WindowMetrics {
    int windowWidth = 1;     // SDL's window units (mouse coordinates)
    int windowHeight = 1;
    int drawableWidth = 1;   // pixels
    int drawableHeight = 1;
};

class SdlEventTranslator {
public:
    // Appends what `event` means for the game (nothing for events it does not read).
    void translate(const SDL_Event& event, const WindowMetrics& metrics, InputEvents& out);

    // The game's key for a physical key (scancode), if it reads that key.
    static std::optional<Key> keyFor(SDL_Scancode scancode);
    // 0 left, 1 right, 2 middle; nothing for other buttons.
    static std::optional<int> mouseButtonFor(Uint8 sdlButton);

private:
    int fingerId(SDL_TouchID touch, SDL_FingerID finger, bool allocate);
    void releaseFinger(int id);

    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    std::vector<Finger> fingers_;
};

}  // namespace engine::sdl_gl
