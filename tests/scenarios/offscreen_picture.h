#pragma once
// A hidden window on SDL's offscreen video driver and a renderer that draws into pictures, for the
// picture and window tests. `window` is null where no offscreen GL context can be had (`error` says why; the
// tests skip then, and scripts/setup installs Mesa for one); `renderer` is null when the window
// opened but drawing could not be set up (a fault the tests report).
#include <memory>
#include <string>

#include "engine/assets/rgba_image.h"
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

// The renderer's picture of the running scene; with KESTREL_PICTURE_OUT set it is also written
// there as a PNG, to look at (a failed write is a test failure).
engine::RgbaImage takePicture(engine::GlRenderer& renderer, int width, int height);

// The engine's screen at the picture's size while it lives, the default size again after (also
// when a test stops at a failed assertion).
class ScopedScreenSize {
public:
    ScopedScreenSize(int width, int height);
    ~ScopedScreenSize();
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;
};

}  // namespace scenario_test
