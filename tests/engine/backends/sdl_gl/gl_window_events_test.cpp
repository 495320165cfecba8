// SDL's events, pushed into its queue as a system would deliver them, come out of the window's
// poll as the game's input events: screen pixels from the bottom-left, the game's keys, and the
// window's own business (size, quitting) handled on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"

using engine::InputEvent;
using engine::InputEvents;
using engine::Key;
using engine::Vector2;
using Type = engine::InputEvent::Type;

namespace {

// Drops what earlier tests left in the queue (and the first poll's size and device report).
void drain(engine::GlWindow& window) {
    // The window must be polled, not just SDL's queue emptied, because the poll also brings the
    // window's own state up to date.
    InputEvents ignored;
    window.poll(0, ignored);
}

// Polls once before pushing, so the result holds only what these events caused. The time passed to
// both polls is zero, as no test here depends on it.
InputEvents pollAfter(engine::GlWindow& window, const std::vector<SDL_Event>& events) {
    drain(window);
    // Copies each event because SDL_PushEvent takes a pointer to a changeable one. It returns 1
    // when the event was queued and 0 when a filter dropped it.
    for (SDL_Event event : events) EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    InputEvents out;
    window.poll(0, out);
    return out;
}

// Positions are in SDL's terms, from the top-left corner. The last argument names the device:
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left, and not in
// pixels as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    // Fills in the key code as well as the scancode, so the event is consistent whichever of the
    // two is read.
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Compares the button or finger number only for the types that carry one. For others, such as a
// mouse move, the last argument is ignored.
void expectEvent(const InputEvent& actual, Type type, Vector2 position, int fingerOrButton = 0) {
    EXPECT_EQ(actual.type, type);
    EXPECT_FLOAT_EQ(actual.position.x, position.x);
    EXPECT_FLOAT_EQ(actual.position.y, position.y);
    if (type == Type::MouseButtonDown || type == Type::MouseButtonUp) {
        EXPECT_EQ(actual.button, fingerOrButton);
    }
    if (type == Type::FingerDown || type == Type::FingerMove || type == Type::FingerUp) {
        EXPECT_EQ(actual.finger, fingerOrButton);
    }
}

constexpr float kW = sdl_gl_test::kWindowWidth;
constexpr float kH = sdl_gl_test::kWindowHeight;

}  // namespace

TEST(GlWindowEvents, TheMouseArrivesInPixelsFromTheBottomLeftWithItsButtons) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    const InputEvents out = pollAfter(*window, {mouseMotion(10, 20), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
                                                mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 300, 0),
                                                mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 179),
                                                mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5)});
    // Asserted before the events are read by index, as a shorter list would be read past its end.
    ASSERT_EQ(out.size(), 4u);  // the fourth button means nothing to the game
    // The window is 180 high, so SDL's y = 20 becomes 160. The flip is height minus y: row 0 gives
    // 180 and the last row, 179, gives 1.
    expectEvent(out[0], Type::MouseMove, {10, kH - 20});
    expectEvent(out[1], Type::MouseButtonDown, {10, kH - 20}, 0);
    // The game numbers the buttons left 0, right 1, middle 2, which is not SDL's order, where the
    // middle one comes before the right.
    expectEvent(out[2], Type::MouseButtonUp, {300, kH}, 1);
    expectEvent(out[3], Type::MouseButtonDown, {0, 1}, 2);
}

TEST(GlWindowEvents, MouseEventsMadeUpFromTouchesAreDropped) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    // The real mouse move at the end shows that only the made-up events are dropped. Letting them
    // through would report one touch twice, as finger and as mouse.
    const InputEvents out = pollAfter(*window, {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID),
                                                mouseMotion(15, 20, SDL_TOUCH_MOUSEID), mouseMotion(1, 2)});
    ASSERT_EQ(out.size(), 1u);
    expectEvent(out[0], Type::MouseMove, {1, kH - 2});
}

TEST(GlWindowEvents, FingersGetSmallIdsAndPixelPositions) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    // SDL's ids can be any numbers; the game gets the lowest free one. 9001 becomes 0 and 77
    // becomes 1, then 9001 lifts and 5 takes over 0.
    const InputEvents out = pollAfter(*window, {finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f),
                                                finger(SDL_FINGERDOWN, 77, 0.5f, 1.0f),
                                                finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f),
                                                finger(SDL_FINGERUP, 9001, 0.5f, 0.5f),
                                                finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f),  // never went down here
                                                finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f)});
    // The offscreen driver has no touch device: the first finger tells the game there is one.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].type, Type::Devices);
    EXPECT_TRUE(out[0].touchSupported);
    // The fractions become pixels with y turned over: 0.25 of 320 is 80 across, and 0.25 from the
    // top is 0.75 * 180 = 135 from the bottom.
    expectEvent(out[1], Type::FingerDown, {0.25f * kW, 0.75f * kH}, 0);
    expectEvent(out[2], Type::FingerDown, {0.5f * kW, 0.0f}, 1);
    expectEvent(out[3], Type::FingerMove, {0.5f * kW, 0.5f * kH}, 0);
    expectEvent(out[4], Type::FingerUp, {0.5f * kW, 0.5f * kH}, 0);
    expectEvent(out[5], Type::FingerDown, {kW, kH}, 0);  // the freed id is the lowest again
    // Leave no finger down for later tests.
    pollAfter(*window, {finger(SDL_FINGERUP, 77, 0.5f, 1.0f), finger(SDL_FINGERUP, 5, 1.0f, 0.0f)});
}

TEST(GlWindowEvents, KeysBecomeTheGamesKeysAndRepeatsAreDropped) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    struct Case {
        SDL_Scancode scancode;
        std::optional<Key> key;
    };
    const Case cases[] = {{SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_UP, Key::Up},
                          {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_W, Key::W},         {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_S, Key::S},       {SDL_SCANCODE_D, Key::D},         {SDL_SCANCODE_SPACE, Key::Space},
                          {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
                          {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_F1, Key::F1}, {SDL_SCANCODE_F5, std::nullopt}};
    for (const Case& c : cases) {
        // Three events go in, press, repeat and release, and two should come out. The release also
        // leaves no key down for the next case.
        const InputEvents out = pollAfter(*window, {key(SDL_KEYDOWN, c.scancode), key(SDL_KEYDOWN, c.scancode, true),
                                                    key(SDL_KEYUP, c.scancode)});
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        if (!c.key) {
            // A key the game has no name for must vanish entirely, its release included.
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].type, Type::KeyDown);
        EXPECT_EQ(out[0].key, *c.key);
        EXPECT_EQ(out[1].type, Type::KeyUp);
        EXPECT_EQ(out[1].key, *c.key);
    }
}

TEST(GlWindowEvents, AResizeSetsTheScreenAndReportsTheNewSize) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    drain(*window);
    window->resize(400, 300);
    InputEvents out;
    window->poll(0, out);
    std::vector<InputEvent> sizes;
    for (const InputEvent& e : out) {
        // The resize may bring other events too, so only the size reports are picked out. There
        // must be exactly one.
        if (e.type == Type::ScreenSize) sizes.push_back(e);
    }
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 400);
    EXPECT_EQ(sizes[0].height, 300);
    EXPECT_EQ(engine::Screen::width(), 400);
    EXPECT_EQ(engine::Screen::height(), 300);
    EXPECT_EQ(window->width(), 400);

    // The window is shared by the whole test program, so its size is put back. The poll in drain
    // is what carries the new size over to Screen.
    window->resize(sdl_gl_test::kWindowWidth, sdl_gl_test::kWindowHeight);
    drain(*window);
    EXPECT_EQ(engine::Screen::width(), sdl_gl_test::kWindowWidth);
    EXPECT_EQ(engine::Screen::height(), sdl_gl_test::kWindowHeight);
}

TEST(GlWindowEvents, TheGamesInputReadsTheWindowThroughTheFrame) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    drain(*window);
    engine::Input input(window);
    engine::Engine engine;
    engine::InputSystem inputSystem(input);
    engine.addSystem(&inputSystem);
    for (SDL_Event e : {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 30), key(SDL_KEYDOWN, SDL_SCANCODE_D)}) {
        // The events wait in SDL's queue until the frame runs. Nothing here polls the window
        // directly, so input can only see them through the system.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    engine.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 40.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, kH - 30.0f);
    EXPECT_TRUE(input.getKey(Key::D));
    // D is the positive side of the horizontal axis, and the raw value goes straight to 1 without
    // smoothing.
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
    // Releasing both checks the way back up and leaves nothing held for later tests.
    for (SDL_Event e : {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 30), key(SDL_KEYUP, SDL_SCANCODE_D)}) {
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    engine.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_FALSE(input.getKey(Key::D));
}

// This leaves the window asking to quit; no later test reads that flag.
TEST(GlWindowEvents, ClosingTheWindowOrEscapeAsksToQuit) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    // The flag must still be clear here, or the check after the key would prove nothing.
    ASSERT_FALSE(window->quitRequested());
    const InputEvents out = pollAfter(*window, {key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
    EXPECT_TRUE(window->quitRequested());
    ASSERT_EQ(out.size(), 1u);  // the game still sees the key
    EXPECT_EQ(out[0].key, Key::Escape);
}

TEST(GlWindowEvents, F11TogglesFullScreen) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    // The test compares with the state it finds instead of assuming a windowed start.
    const bool before = window->fullscreen();
    const InputEvents out = pollAfter(*window, {key(SDL_KEYDOWN, SDL_SCANCODE_F11), key(SDL_KEYUP, SDL_SCANCODE_F11)});
    EXPECT_NE(window->fullscreen(), before);
    // At least the press and the release must arrive; the change of mode may add events of its
    // own, such as a new size.
    ASSERT_GE(out.size(), 2u);
    // A second press switches back, which tests the other direction and restores the shared
    // window.
    pollAfter(*window, {key(SDL_KEYDOWN, SDL_SCANCODE_F11), key(SDL_KEYUP, SDL_SCANCODE_F11)});
    EXPECT_EQ(window->fullscreen(), before);
}
