#pragma once
// Streams interface, text and particle quads (UIMesh geometry) to the GPU, one draw at a time.
// Private to the backend.
#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/ui/ui_mesh.h"

namespace engine::sdl_gl {

class SpriteBuffer {
public:
    SpriteBuffer();
    ~SpriteBuffer();
    SpriteBuffer(const SpriteBuffer&) = delete;
    SpriteBuffer& operator=(const SpriteBuffer&) = delete;

    // Uploads and draws the triangles of `mesh` with the program and state in use.
    void draw(const UIMesh& mesh);

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
};

}  // namespace engine::sdl_gl
