/*
 * Lets tests draw without a visible window: a hidden GL window is opened, a renderer is built on
 * it, and pictures are read back from that renderer. A stage that fails yields a null pointer and
 * leaves its reason in the error string. The engine's screen size is shared state, so a guard
 * object sets it and puts the default back.
 */
#include "tests/scenarios/offscreen_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/png_file.h"
#include "engine/render/screen.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {

std::unique_ptr<engine::GlWindow> openOffscreenWindow(int width, int height, std::string& error) {
    // The final 0 keeps a driver already chosen in the environment. This must precede opening the
    // window, when SDL picks its driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions windowOptions;
    windowOptions.width = width;
    windowOptions.height = height;
    windowOptions.hidden = true;
    windowOptions.resizable = false;
    windowOptions.vsync = false;
    return engine::GlWindow::open(windowOptions, error);
}

OffscreenPicture openOffscreenPicture(int width, int height) {
    // Members are destroyed in reverse order, so the renderer goes before the window it draws
    // with.
    OffscreenPicture made;
    made.window = openOffscreenWindow(width, height, made.error);
    if (!made.window) return made;
    engine::RendererOptions rendererOptions;
    rendererOptions.fontFile = contentFolder().string() + "/fonts/DejaVuSans.ttf";
    made.renderer = engine::GlRenderer::create(*made.window, rendererOptions, made.error);
    if (made.renderer) made.renderer->setDrawsToWindow(false);
    return made;
}

engine::RgbaImage takePicture(engine::GlRenderer& renderer, int width, int height) {
    engine::RgbaImage picture = renderer.renderToImage(width, height);
    if (const char* out = std::getenv("KESTREL_PICTURE_OUT")) {
        std::string error;
        EXPECT_TRUE(engine::writePng(out, picture, error)) << error;
    }
    return picture;
}

ScopedScreenSize::ScopedScreenSize(int width, int height) { engine::Screen::setSize(width, height); }

ScopedScreenSize::~ScopedScreenSize() {
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace scenario_test
