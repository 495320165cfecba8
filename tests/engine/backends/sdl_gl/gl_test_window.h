#pragma once
// One hidden offscreen window (and GL context) for the whole test program, opened on first use.
// Tests that need it skip, saying why, on a machine where no GL context can be had.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/sdl_gl/gl_window.h"

namespace sdl_gl_test {

inline constexpr int kWindowWidth = 320;
inline constexpr int kWindowHeight = 180;

// The window, or nullptr with the reason in `whyNot`.
engine::GlWindow* testWindow(std::string* whyNot = nullptr);

// The source folder (KESTREL_SOURCE_DIR, else the working directory).
std::string sourceDir();

}  // namespace sdl_gl_test

#define SDL_GL_TEST_WINDOW_OR_SKIP(window)                                                      \
    std::string whyNoWindow_;                                                                    \
    engine::GlWindow* window = sdl_gl_test::testWindow(&whyNoWindow_);                           \
    if (!window) GTEST_SKIP() << "No offscreen GL context on this machine (install Mesa through " \
                                 "scripts/setup): " << whyNoWindow_
