#pragma once
// A hidden window on SDL's offscreen video driver and a renderer that draws into pictures, for the
// picture and window tests. `window` is null where no offscreen GL context can be had (`error` says why; the
// tests skip then, and scripts/setup installs Mesa for one); `renderer` is null when the window
// opened but drawing could not be set up (a fault the tests report).
#include <memory>
#include <string>

#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/backends/sdl_gl/gl_window.h"

namespace scenario_test {

struct OffscreenPicture {
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string error;
};

// The hidden window alone; null (with the reason in `error`) where no offscreen context can be had.
std::unique_ptr<engine::GlWindow> openOffscreenWindow(int width, int height, std::string& error);
OffscreenPicture openOffscreenPicture(int width, int height);

}  // namespace scenario_test
