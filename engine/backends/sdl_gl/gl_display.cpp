/*
 * Opens the window first and then the renderer, which needs the context and GL functions the
 * window brings. Either failure returns nullptr and lets the half-made display release what it
 * holds.
 */
#include "engine/backends/sdl_gl/gl_display.h"

namespace engine {

std::unique_ptr<GlDisplay> GlDisplay::open(const DisplayOptions& options, std::string& error) {
    WindowOptions windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.resizable = options.resizable;
    windowOptions.hidden = options.hidden;
    windowOptions.vsync = options.vsync;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlDisplay> display(new GlDisplay());
    display->window_ = GlWindow::open(windowOptions, error);
    if (!display->window_) return nullptr;
    RendererOptions rendererOptions;
    rendererOptions.fontFile = options.fontFile;
    display->renderer_ = GlRenderer::create(*display->window_, rendererOptions, error);
    if (!display->renderer_) return nullptr;
    display->renderer_->setDrawsToWindow(options.drawsToWindow);
    return display;
}

}  // namespace engine
