#pragma once
// A linked GLSL program with its uniform locations looked up once by name. Private to the backend.
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine::sdl_gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`. `name` labels the messages.
    bool build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const;
    GLuint id() const { return program_; }

    // Setting a uniform the program does not have (optimised away) does nothing.
    GLint location(const char* uniform);
    void set(const char* uniform, int value) { gl::Uniform1i(location(uniform), value); }
    void set(const char* uniform, float value) { gl::Uniform1f(location(uniform), value); }
    void set(const char* uniform, float x, float y) { gl::Uniform2f(location(uniform), x, y); }
    void set(const char* uniform, const Vector3& v) { gl::Uniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const Vector4& v) { gl::Uniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const Color& c) { gl::Uniform4f(location(uniform), c.r, c.g, c.b, c.a); }
    void set(const char* uniform, const Matrix4x4& m) { gl::UniformMatrix4fv(location(uniform), 1, GL_FALSE, m.m); }
    void setMatrices(const char* uniform, const Matrix4x4* values, int count) {
        static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "matrices are passed as packed floats");
        gl::UniformMatrix4fv(location(uniform), count, GL_FALSE, values[0].m);
    }
    void setArray(const char* uniform, const Vector4* values, int count) {
        gl::Uniform4fv(location(uniform), count, &values[0].x);
    }

private:
    // Looked up by the caller's text as it is: no string is made for a name already known.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace engine::sdl_gl
