#include "tests/scenarios/offscreen_picture.h"

#include <cstdlib>

#include "tests/scenarios/scenario_content.h"

namespace scenario_test {

OffscreenPicture openOffscreenPicture(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions windowOptions;
    windowOptions.width = width;
    windowOptions.height = height;
    windowOptions.hidden = true;
    windowOptions.resizable = false;
    windowOptions.vsync = false;
    OffscreenPicture made;
    made.window = engine::GlWindow::open(windowOptions, made.error);
    if (!made.window) return made;
    engine::RendererOptions rendererOptions;
    rendererOptions.fontFile = contentFolder().string() + "/fonts/DejaVuSans.ttf";
    made.renderer = engine::GlRenderer::create(*made.window, rendererOptions, made.error);
    if (made.renderer) made.renderer->setDrawsToWindow(false);
    return made;
}

}  // namespace scenario_test
