/*
 * Defines the GL function pointers from one macro list and fills them through a lookup the caller
 * supplies.
 */
#include "engine/backends/sdl_gl/detail/gl.h"

namespace engine::gl {

#define KESTREL_GL_DEFINE(type, name) type name = nullptr;
KESTREL_GL_FUNCTIONS(KESTREL_GL_DEFINE)
#undef KESTREL_GL_DEFINE

namespace {
bool loaded = false;
}  // namespace

// The error string doubles as the list of missing names, so it is cleared first. Loading goes on
// past a failure to report them all together.
bool loadFunctions(void* (*lookup)(const char*), std::string& error) {
    error.clear();
#define KESTREL_GL_LOAD(type, name)                                      \
    name = reinterpret_cast<type>(lookup("gl" #name));                  \
    if (!name) error += (error.empty() ? "" : ", ") + std::string("gl" #name);
    KESTREL_GL_FUNCTIONS(KESTREL_GL_LOAD)
#undef KESTREL_GL_LOAD
    loaded = error.empty();
    if (!loaded) error = "the GL driver lacks " + error;
    return loaded;
}

bool functionsLoaded() { return loaded; }

}  // namespace engine::gl
