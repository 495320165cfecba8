/*
 * Turns SDL mouse, touch and keyboard events into InputEvents appended to the caller's list.
 * translate picks a case by event type, maps SDL codes through the lookup functions, converts
 * positions to drawable pixels with y pointing up, and drops events that have no mapping. The
 * fingers_ table is the state kept between calls: it ties SDL's touch and finger ids to a small
 * integer from finger down to finger up. A finger's events must therefore pass through the same
 * translator in order.
 */
#include "engine/backends/sdl_gl/detail/sdl_event_translator.h"

#include <algorithm>

namespace engine::sdl_gl {
namespace {

// With an 800×600 window and a 1600×1200 drawable, (100, 50) scales by 2 to (200, 100) and comes
// out as (200, 1100). The max with 1 avoids a division by zero when the window has no size.
Vector2 mousePixels(int x, int y, const WindowMetrics& m) {
    // Window units to drawable pixels (they differ on high-density screens), then y up.
    const float sx = static_cast<float>(m.drawableWidth) / static_cast<float>(std::max(m.windowWidth, 1));
    const float sy = static_cast<float>(m.drawableHeight) / static_cast<float>(std::max(m.windowHeight, 1));
    const float px = static_cast<float>(x) * sx;
    const float py = static_cast<float>(y) * sy;
    return {px, static_cast<float>(m.drawableHeight) - py};
}

// Fractions need no window size: y 0.25 on a drawable 1200 pixels high gives 900 from the bottom.
Vector2 fingerPixels(float x, float y, const WindowMetrics& m) {
    // SDL gives fingers as fractions of the window from the top-left.
    return {x * static_cast<float>(m.drawableWidth), (1.0f - y) * static_cast<float>(m.drawableHeight)};
}

}  // namespace

std::optional<Key> SdlEventTranslator::keyFor(SDL_Scancode scancode) {
    // Physical keys, so W/A/S/D sit in the same place on every keyboard layout.
    switch (scancode) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        // Both enter keys report the same Key, so listeners can't tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_F1: return Key::F1;
        case SDL_SCANCODE_F11: return Key::F11;
        default: return std::nullopt;
    }
}

std::optional<int> SdlEventTranslator::mouseButtonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return static_cast<int>(MouseButton::Left);
        case SDL_BUTTON_RIGHT: return static_cast<int>(MouseButton::Right);
        case SDL_BUTTON_MIDDLE: return static_cast<int>(MouseButton::Middle);
        default: return std::nullopt;
    }
}

// Matches on the touch device and the finger together, since a finger id alone need not be unique
// across devices. Returns -1 for an unknown finger when allocate is false; real ids count from 0,
// so the two can't clash.
int SdlEventTranslator::fingerId(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
    for (const Finger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) return f.id;
    }
    if (!allocate) return -1;
    // Takes the lowest id not in use: with 0 and 2 held, the next finger gets 1. Ids stay small
    // and are reused after a release.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touch, finger, id});
    return id;
}

void SdlEventTranslator::releaseFinger(int id) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
}

void SdlEventTranslator::translate(const SDL_Event& event, const WindowMetrics& metrics, InputEvents& out) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL can synthesise mouse events from touches and marks them with this id. Letting
            // them through would report one touch as both finger and mouse.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back(InputEvent::mouseMove(mousePixels(event.motion.x, event.motion.y, metrics)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            const std::optional<int> button = mouseButtonFor(event.button.button);
            if (!button) return;
            const Vector2 at = mousePixels(event.button.x, event.button.y, metrics);
            out.push_back(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseButtonDown(*button, at)
                                                            : InputEvent::mouseButtonUp(*button, at));
            return;
        }
        case SDL_FINGERDOWN: {
            // Only a finger down may allocate an id; a repeated down for a finger still in the
            // table gets its existing id.
            const int id = fingerId(event.tfinger.touchId, event.tfinger.fingerId, true);
            out.push_back(InputEvent::fingerDown(id, fingerPixels(event.tfinger.x, event.tfinger.y, metrics)));
            return;
        }
        case SDL_FINGERMOTION: {
            const int id = fingerId(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id < 0) return;  // a finger that went down before the window saw it
            out.push_back(InputEvent::fingerMove(id, fingerPixels(event.tfinger.x, event.tfinger.y, metrics)));
            return;
        }
        case SDL_FINGERUP: {
            const int id = fingerId(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id < 0) return;
            out.push_back(InputEvent::fingerUp(id, fingerPixels(event.tfinger.x, event.tfinger.y, metrics)));
            // Frees the id for a later finger; otherwise the table would grow with each touch.
            releaseFinger(id);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;  // the game sees a held key as held, not as new presses
            const std::optional<Key> key = keyFor(event.key.keysym.scancode);
            if (!key) return;
            out.push_back(event.type == SDL_KEYDOWN ? InputEvent::keyDown(*key) : InputEvent::keyUp(*key));
            return;
        }
        default: return;
    }
}

}  // namespace engine::sdl_gl
