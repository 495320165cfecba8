#pragma once
// What every pass of the renderer draws with: the programs, the uploaded meshes and textures, the
// glyph atlas and the quad stream. Private to the backend.
#include <filesystem>
#include <string>

#include "engine/backends/sdl_gl/detail/font_atlas.h"
#include "engine/backends/sdl_gl/detail/gpu_mesh.h"
#include "engine/backends/sdl_gl/detail/mesh_programs.h"
#include "engine/backends/sdl_gl/detail/shader_program.h"
#include "engine/backends/sdl_gl/detail/shadow_map.h"
#include "engine/backends/sdl_gl/detail/sprite_buffer.h"
#include "engine/backends/sdl_gl/detail/texture_cache.h"

namespace engine::sdl_gl {

struct GlResources {
    MeshPrograms meshPrograms;
    ShaderProgram sprite;
    ShaderProgram sky;
    ShaderProgram grade;
    ShadowMap shadowMap;
    MeshCache meshes;
    TextureCache textures;
    FontAtlas font;
    SpriteBuffer sprites;
    GLuint emptyVertexArray = 0;  // full-screen passes draw without vertex data, but core GL wants one bound

    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Compiles the programs; false with the reason in `error`.
    bool build(std::string& error);
    // Draws the full-screen triangle with the program in use.
    void drawFullScreen() const;
};

}  // namespace engine::sdl_gl
