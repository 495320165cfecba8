/*
 * Owns the shader programs and the empty vertex array that the passes share. Construction already
 * calls the GL, so the functions must be loaded by then; the programs come later, in the build
 * step.
 */
#include "engine/backends/sdl_gl/detail/gl_resources.h"

#include "engine/backends/sdl_gl/detail/shader_sources.h"

namespace engine::sdl_gl {

GlResources::GlResources() { gl::GenVertexArrays(1, &emptyVertexArray); }

GlResources::~GlResources() {
    if (gl::functionsLoaded()) gl::DeleteVertexArrays(1, &emptyVertexArray);
}

// Stops at the first program that fails, leaving its reason in the error.
bool GlResources::build(std::string& error) {
    if (!meshPrograms.build(error)) return false;
    if (!sprite.build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
    if (!sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!shadowMap.build(error)) return false;
    if (!grade.build("colour grade", shaders::kFullScreenVertex, shaders::kGradeFragment, error)) return false;
    return true;
}

void GlResources::drawFullScreen() const {
    // A core profile context draws nothing without a bound vertex array, even when no attributes
    // are read.
    gl::BindVertexArray(emptyVertexArray);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
}

}  // namespace engine::sdl_gl
