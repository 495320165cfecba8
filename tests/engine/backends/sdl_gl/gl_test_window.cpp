/*
 * Opens the test program's hidden window on the first request and hands the same one to later
 * callers. The outcome, window or error text, sits in a function's static, so a failed attempt is
 * remembered and its reason given again.
 */
#include "tests/engine/backends/sdl_gl/gl_test_window.h"

#include <cstdlib>
#include <memory>

namespace sdl_gl_test {
namespace {

struct Opened {
    std::unique_ptr<engine::GlWindow> window;
    std::string error;
    bool tried = false;
};

Opened& opened() {
    static Opened state;
    return state;
}

}  // namespace

engine::GlWindow* testWindow(std::string* whyNot) {
    Opened& state = opened();
    if (!state.tried) {
        // Set before the attempt, so a failure is not retried by each test.
        state.tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed; an explicit choice wins
        engine::WindowOptions options;
        options.title = "Kestrel tests";
        options.width = kWindowWidth;
        options.height = kWindowHeight;
        options.hidden = true;
        options.vsync = false;
        state.window = engine::GlWindow::open(options, state.error);
    }
    if (!state.window && whyNot) *whyNot = state.error;
    return state.window.get();
}

std::string sourceDir() {
    const char* dir = std::getenv("KESTREL_SOURCE_DIR");
    return dir ? dir : ".";
}

}  // namespace sdl_gl_test
