/*
 * Compiles a vertex and a fragment shader, links them into one GL program and remembers its
 * uniform locations. build must succeed before use or location is called, and these calls need a
 * current GL context. On failure build returns false with a message naming the program and the
 * stage.
 */
#include "engine/backends/sdl_gl/detail/shader_program.h"

#include <vector>

namespace engine::sdl_gl {
namespace {

// Returns 0 on failure, which GL never uses as a shader name, and puts the driver's message in
// log.
GLuint compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = gl::CreateShader(stage);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so the text is a valid empty string even when the driver reports no
    // log.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ && gl::functionsLoaded()) gl::DeleteProgram(program_);
}

bool ShaderProgram::build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string log;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vertex) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment) {
        // The vertex shader already exists by now and would leak on this early return.
        gl::DeleteShader(vertex);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = gl::CreateProgram();
    gl::AttachShader(program_, vertex);
    gl::AttachShader(program_, fragment);
    gl::LinkProgram(program_);
    // GL keeps attached shaders alive until the program goes, so deleting them here only gives up
    // our hold on them.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    gl::GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl::GetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string(name) + " program: " + text.data();
    gl::DeleteProgram(program_);
    // Keeps the destructor from deleting the program a second time.
    program_ = 0;
    return false;
}

void ShaderProgram::use() const { gl::UseProgram(program_); }

// A uniform that is absent or optimised away gives -1, which is cached too, so the driver is asked
// once per name. GL ignores uniform writes to -1.
GLint ShaderProgram::location(const char* uniform) {
    auto found = locations_.find(std::string_view(uniform));
    if (found != locations_.end()) return found->second;
    const GLint at = gl::GetUniformLocation(program_, uniform);
    locations_.emplace(uniform, at);
    return at;
}

}  // namespace engine::sdl_gl
