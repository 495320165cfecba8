#pragma once
// GlWindow: the game's window. It owns SDL's video, one window with an OpenGL 3.3 core context
// (the GL functions are loaded when it opens), and the event pump, which it offers as the
// game's InputSource: SDL mouse events become mouse events and SDL finger events finger events,
// in screen pixels with the origin at the bottom-left; keys become the Key events the game reads.
//
// Besides feeding input, polling handles what belongs to the window: a size change sets
// engine::Screen and is reported as a ScreenSize event, F11 toggles full screen, and closing the
// window (or Escape, while `escapeQuits` is on) asks the game to quit.
//
// With SDL_VIDEODRIVER=offscreen and Mesa the window and context exist without any display;
// that is how pictures are made on machines without one. One window may be open at a time.
#include <memory>
#include <string>

#include "engine/input/input_source.h"

namespace engine {

struct WindowOptions {
    std::string title = "Kestrel";
    int width = 1280;   // drawable pixels asked for
    int height = 720;
    bool resizable = true;
    bool hidden = false;      // never shown (pictures, tests)
    bool vsync = true;        // presenting waits for the display when the driver can
    bool escapeQuits = true;  // Escape asks to quit (until the game has a pause screen)
};

class GlWindow final : public InputSource {
public:
    // Opens the window and makes its context current. nullptr, with the reason in `error`, when
    // SDL has no video, no GL 3.3 core context can be made, or the driver lacks a GL function.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    ~GlWindow() override;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // The drawable size in pixels (what engine::Screen reports while the window is open).
    int width() const;
    int height() const;
    // Asks for a new window size (in window units); the change arrives through poll like a
    // user's resize.
    void resize(int width, int height);

    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Set by closing the window, by Escape while `escapeQuits` is on, or by requestQuit.
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Shows what was drawn into the window this frame.
    void present();
    // Waits until the driver has done everything drawn so far (to time the drawing itself).
    void waitForDrawing();
    // Whether present waits for the display (vsync could be had); otherwise the caller paces.
    bool presentWaitsForDisplay() const;

    // What SDL and the driver said: the video driver's name and "version / renderer" of GL.
    const std::string& videoDriver() const { return videoDriver_; }
    const std::string& glDescription() const { return glDescription_; }

    // InputSource: pumps SDL's events (see above) and appends the input events, in order. The
    // first poll also reports the screen size and the devices: a touch screen when SDL knows
    // one (or later, with the first finger that lands), else the mouse alone, which the game's
    // controls read in place of a finger.
    void poll(double unscaledTime, InputEvents& out) override;

private:
    struct Sdl;  // the SDL objects, kept out of this header
    explicit GlWindow(std::unique_ptr<Sdl> sdl, const WindowOptions& options);
    void refreshSize(InputEvents& out);

    std::unique_ptr<Sdl> sdl_;
    WindowOptions options_;
    bool quitRequested_ = false;
    bool firstPoll_ = true;
    bool touchReported_ = false;  // the game was told there is a touch screen
    int width_ = 0;
    int height_ = 0;
    std::string videoDriver_;
    std::string glDescription_;
};

}  // namespace engine
