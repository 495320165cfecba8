/*
 * Opens an SDL window with a GL context and turns SDL's event queue into the game's input events.
 * Opening sets up video, window, context and GL functions in that order, each step needing the one
 * before. After that, polling drains the queue: it handles quitting, resizing and full screen
 * itself and also passes each event to the translator. The stored drawable size is the shared
 * state, kept in step with Screen whenever it changes.
 */
#include "engine/backends/sdl_gl/gl_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/backends/sdl_gl/detail/sdl_event_translator.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GL drivers are loaded by SDL and unloaded again at exit, before the leak checker runs; their
// one-time allocations, no longer reachable from the unloaded static data, would then read as
// leaks. Keeping every library that is loaded now loaded to the end lets the checker see them.
void keepDriversLoaded() {
    // RTLD_NOLOAD touches only libraries that are already loaded, and RTLD_NODELETE pins them.
    // Entries without a name, such as the main program, are skipped; returning 0 carries the walk
    // on.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void keepDriversLoaded() {}
#endif

}  // namespace

// Made as soon as SDL's video is up, so its destructor also cleans up after an opening that fails
// half-way; hence the null checks. The context goes before its window, and the video subsystem
// last.
struct GlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    sdl_gl::SdlEventTranslator translator;

    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Window units and pixels can differ on a high-density display: a window of 1280 by 720 units
    // may have 2560 by 1440 pixels to draw on.
    sdl_gl::WindowMetrics metrics() const {
        sdl_gl::WindowMetrics m;
        SDL_GetWindowSize(window, &m.windowWidth, &m.windowHeight);
        SDL_GL_GetDrawableSize(window, &m.drawableWidth, &m.drawableHeight);
        return m;
    }
};

std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, std::string& error) {
    // SDL makes mouse events out of touches by default; Input does that itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    auto sdl = std::make_unique<Sdl>();  // from here on its destructor undoes what was done
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!sdl->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    sdl->context = SDL_GL_CreateContext(sdl->window);
    if (!sdl->context) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Called only now because creating the context is what brings the driver's libraries in.
    keepDriversLoaded();
    if (!gl::loadFunctions(&SDL_GL_GetProcAddress, error)) return nullptr;
    // True only when vsync was asked for and SDL accepted it (0 means success). A refusal is not
    // an error: the window opens all the same and the caller has to pace itself.
    sdl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    std::unique_ptr<GlWindow> window(new GlWindow(std::move(sdl), options));
    // This call is for the stored size and Screen. Its event can be dropped because the first poll
    // reports the size again.
    InputEvents ignored;
    window->refreshSize(ignored);
    const char* driver = SDL_GetCurrentVideoDriver();
    window->videoDriver_ = driver ? driver : "";
    auto text = [](GLenum name) {
        // GetString may return null, from which a std::string must not be built.
        const GLubyte* value = gl::GetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    window->glDescription_ = text(GL_VERSION) + " / " + text(GL_RENDERER);
    return window;
}

GlWindow::GlWindow(std::unique_ptr<Sdl> sdl, const WindowOptions& options) : sdl_(std::move(sdl)), options_(options) {}

GlWindow::~GlWindow() = default;

int GlWindow::width() const { return width_; }
int GlWindow::height() const { return height_; }

void GlWindow::resize(int width, int height) { SDL_SetWindowSize(sdl_->window, width, height); }

bool GlWindow::fullscreen() const {
    // The desktop flag contains the bit of plain full screen too, so this is true for either kind.
    return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Uses the desktop's own resolution rather than changing the display mode. A failure is logged and
// nothing else; a caller that needs the outcome can ask fullscreen().
void GlWindow::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("Full screen could not be switched: ") + SDL_GetError());
    }
}

void GlWindow::present() { SDL_GL_SwapWindow(sdl_->window); }

void GlWindow::waitForDrawing() { gl::Finish(); }

bool GlWindow::presentWaitsForDisplay() const { return sdl_->vsync; }

// Does nothing while the size is unchanged, so the two SDL events that one resize can bring give a
// single input event.
void GlWindow::refreshSize(InputEvents& out) {
    const sdl_gl::WindowMetrics m = sdl_->metrics();
    if (m.drawableWidth == width_ && m.drawableHeight == height_) return;
    width_ = m.drawableWidth;
    height_ = m.drawableHeight;
    Screen::setSize(width_, height_);
    out.push_back(InputEvent::screenSize(width_, height_));
}

// The time is not used. On the first call the size and the devices go out ahead of any input, so
// the game knows both before it reads an event.
void GlWindow::poll(double, InputEvents& out) {
    if (firstPoll_) {
        firstPoll_ = false;
        out.push_back(InputEvent::screenSize(width_, height_));
        // A touch screen only where SDL has one: on a desktop the game then reads the mouse (a
        // held left button walks the boy, as a finger would).
        touchReported_ = SDL_GetNumTouchDevices() > 0;
        out.push_back(InputEvent::devices(touchReported_, true));
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_FINGERDOWN:
                // A touch screen plugged in (or first heard of) while playing: touches from now on.
                if (!touchReported_) {
                    touchReported_ = true;
                    out.push_back(InputEvent::devices(true, true));
                }
                break;
            // Only a flag is set, and the loop goes on draining the queue; acting on it is up to
            // whoever reads quitRequested().
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    refreshSize(out);
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quitRequested_ = true;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would flip full screen back and forth.
                if (!event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
                if (options_.escapeQuits && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) quitRequested_ = true;
                break;
            default: break;
        }
        // Events handled above are translated as well. The metrics are read afresh for each event,
        // so positions that follow a resize are converted with the new size.
        sdl_->translator.translate(event, sdl_->metrics(), out);
    }
}

}  // namespace engine
