#include "tests/scenarios/offscreen_picture.h"

#include <cstdlib>

#include "tests/scenarios/scenario_content.h"

namespace scenario_test {

std::unique_ptr<engine::GlWindow> openOffscreenWindow(int width, int height, std::string& error) {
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
    OffscreenPicture made;
    made.window = openOffscreenWindow(width, height, made.error);
    if (!made.window) return made;
    engine::RendererOptions rendererOptions;
    rendererOptions.fontFile = contentFolder().string() + "/fonts/DejaVuSans.ttf";
    made.renderer = engine::GlRenderer::create(*made.window, rendererOptions, made.error);
    if (made.renderer) made.renderer->setDrawsToWindow(false);
    return made;
}

}  // namespace scenario_test
