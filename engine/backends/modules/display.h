#pragma once
// Display: the game's window with its renderer, as the window module (libkestrel_sdl_gl.so) makes
// it. The app sees it through this interface only, so it links no window, GL or SDL code and loads
// it only when a run wants a window or a picture.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/rgba_image.h"

namespace engine {

class EngineSystem;
class InputSource;

struct DisplayOptions {
    std::string title = "Kestrel";
    int width = 1280;   // drawable pixels asked for
    int height = 720;
    bool resizable = true;
    bool hidden = false;         // never shown (pictures)
    bool vsync = true;
    bool drawsToWindow = true;   // off: only captured pictures are drawn
    std::filesystem::path fontFile = "content/fonts/DejaVuSans.ttf";
};

class Display {
public:
    virtual ~Display() = default;

    // The window's events, as the game's input source.
    virtual InputSource& input() = 0;
    // The drawing step, for Engine::addSystem; it must be removed or outlived by the engine.
    virtual EngineSystem& drawing() = 0;
    // The player closed the window (or pressed Escape).
    virtual bool quitRequested() const = 0;
    // The next frame is also drawn offscreen at this size and kept as a picture.
    virtual void captureNextFrame(int width, int height) = 0;
    virtual const RgbaImage& capturedImage() const = 0;
    // Draws the running scene now into a picture of this size.
    virtual RgbaImage renderToImage(int width, int height) = 0;
};

// Whether the window module can be had (empty), else why not: a missing or broken module is the
// build's fault, not the machine's, and callers say so differently from a failed window.
std::string displayModuleProblem();
// Opens the window and its renderer through the window module; nullptr, with the reason in
// `error`, when the module or the window cannot be had.
std::unique_ptr<Display> openDisplay(const DisplayOptions& options, std::string& error);

// The window module's entry point.
using OpenDisplayEntry = Display* (*)(const DisplayOptions& options, std::string& error);
inline constexpr const char* kOpenDisplayEntry = "kestrel_open_display";

}  // namespace engine
