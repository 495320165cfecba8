#pragma once
// The sun's shadow map: a square depth texture drawn from the light over a ShadowFit, and the
// programs that draw casters into it (rigid and skinned). Lit programs read it with hardware depth
// comparison. Private to the backend.
#include <string>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/backends/sdl_gl/detail/shader_program.h"
#include "engine/math/matrix4x4.h"

namespace engine::sdl_gl {

class GpuMesh;

class ShadowMap {
public:
    // Texels along each side: fine enough for a figure's legs across the view of a mobile game,
    // and cheap enough for the software driver to fill every frame.
    static constexpr int kResolution = 1024;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Compiles the caster programs; false with the reason in `error`.
    bool build(std::string& error);

    // Binds the map as the target and clears it; casters follow, drawn with `lightViewProjection`.
    // Restores nothing: the caller sets its own target, viewport and scissor again afterwards.
    void begin(const Matrix4x4& lightViewProjection);
    // Which faces of a caster go into the map. A closed caster (every material of it hides back
    // faces) casts with the faces turned away from the sun: the map then holds the far side of
    // each solid, so lit faces never meet their own depth, and the software driver fills half as
    // much. Open meshes, thin planes and two-sided renderers cast with both faces.
    struct Faces {
        bool closed = false;
        bool mirrored = false;  // a placement with negative scale turns the winding round
    };
    // One caster: every submesh of `mesh` placed by `model`, bent by `joints` when given.
    void drawCaster(const GpuMesh& mesh, const Matrix4x4& model, const Matrix4x4* joints, int jointCount, Faces faces);
    void end();

    GLuint texture() const { return texture_; }

private:
    void ensureStorage();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    ShaderProgram rigid_;
    ShaderProgram skinned_;
    GLint rigidModel_ = -1, rigidViewProjection_ = -1;
    GLint skinnedModel_ = -1, skinnedViewProjection_ = -1, skinnedJoints_ = -1;
    const ShaderProgram* inUse_ = nullptr;
    Matrix4x4 viewProjection_;
    bool skinnedPrepared_ = false;
    int facesSet_ = -1;  // the culling last set: -1 none yet, else closed + 2 * mirrored
};

}  // namespace engine::sdl_gl
