// libkestrel_sdl_gl.so: the window and its renderer, loaded by engine::openDisplay when a run wants
// a window or a picture.
#include <type_traits>

#include "engine/backends/modules/display.h"
#include "engine/backends/sdl_gl/gl_display.h"

extern "C" engine::Display* kestrel_open_display(const engine::DisplayOptions& options, std::string& error) {
    return engine::GlDisplay::open(options, error).release();
}

// The entry keeps the type the loader calls it by.
static_assert(std::is_same_v<decltype(&kestrel_open_display), engine::OpenDisplayEntry>);
