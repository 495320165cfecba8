/*
 * Streams UI geometry to the GPU and draws it as one batch of indexed triangles. The constructor
 * records the vertex layout and index buffer in a vertex array once; each draw then repacks the
 * mesh, filters its triangles and replaces the contents of both buffers. Program, textures and
 * blending are left to the caller.
 */
#include "engine/backends/sdl_gl/detail/sprite_buffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl_gl {
namespace {

struct Vertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
};

}  // namespace

SpriteBuffer::SpriteBuffer() {
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vertices_);
    gl::GenBuffers(1, &indices_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The index buffer binding is stored in the vertex array, so it must be made while that is
    // bound, and draw gets it back by binding the array. The GL_ARRAY_BUFFER binding is not stored
    // there, so draw repeats it.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl::EnableVertexAttribArray(3);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl::BindVertexArray(0);
}

SpriteBuffer::~SpriteBuffer() {
    if (!gl::functionsLoaded()) return;
    gl::DeleteBuffers(1, &indices_);
    gl::DeleteBuffers(1, &vertices_);
    gl::DeleteVertexArrays(1, &vao_);
}

void SpriteBuffer::draw(const UIMesh& mesh) {
    if (mesh.indices.empty()) return;
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const UIVertex& v = mesh.vertices[i];
        vertices[i] = Vertex{{v.position.x, v.position.y, v.position.z}, {v.uv.x, v.uv.y}, {v.color.r, v.color.g, v.color.b, v.color.a}};
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    auto fits = [&](int index) { return index >= 0 && static_cast<size_t>(index) < vertices.size(); };
    // Leftover indices that make no full triangle are ignored: with 7 indices, t takes 0 and 3,
    // and the last index is unused.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // A graphic's bad index drops that triangle, not the whole draw.
        const int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (!fits(a) || !fits(b) || !fits(c)) continue;
        indices.insert(indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    }
    if (indices.empty()) return;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STREAM_DRAW);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    gl::BindVertexArray(0);
}

}  // namespace engine::sdl_gl
