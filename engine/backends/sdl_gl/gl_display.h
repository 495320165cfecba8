#pragma once
// GlDisplay: a GlWindow and its GlRenderer as one engine::Display, which is what the window module
// hands the app.
#include <memory>
#include <string>

#include "engine/backends/modules/display.h"
#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/backends/sdl_gl/gl_window.h"

namespace engine {

class GlDisplay final : public Display {
public:
    // nullptr, with the reason in `error`, when the window or the renderer cannot be made.
    static std::unique_ptr<GlDisplay> open(const DisplayOptions& options, std::string& error);

    InputSource& input() override { return *window_; }
    EngineSystem& drawing() override { return *renderer_; }
    bool quitRequested() const override { return window_->quitRequested(); }
    void captureNextFrame(int width, int height) override { renderer_->captureNextFrame(width, height); }
    const RgbaImage& capturedImage() const override { return renderer_->capturedImage(); }
    RgbaImage renderToImage(int width, int height) override { return renderer_->renderToImage(width, height); }

private:
    GlDisplay() = default;

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;  // goes before the window, whose context it uses
};

}  // namespace engine
