/*
 * Renders the scene's depth as seen from a light into a square depth texture that shaders can
 * sample with a hardware comparison. A pass runs as begin, then drawCaster for each mesh, then
 * end; build has to succeed first, because it supplies the programs and uniform locations they
 * use. During a pass the class remembers which program and which face state it set last, so
 * drawCaster issues only the changes. Other code that switches the program or the culling in
 * between would make that record wrong.
 */
#include "engine/backends/sdl_gl/detail/shadow_map.h"

#include <algorithm>

#include "engine/backends/sdl_gl/detail/gpu_mesh.h"
#include "engine/backends/sdl_gl/detail/shader_sources.h"
#include "engine/core/log.h"

namespace engine::sdl_gl {

ShadowMap::~ShadowMap() {
    if (!gl::functionsLoaded()) return;
    if (texture_) gl::DeleteTextures(1, &texture_);
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
}

bool ShadowMap::build(std::string& error) {
    if (!rigid_.build("shadow caster", shaders::kShadowCasterVertexRigid, shaders::kShadowCasterFragment, error)) return false;
    std::string skinnedSource = shaders::kShadowCasterVertexSkinned;
    // GLSL wants #version ahead of other directives, so the define goes in after the first line
    // and not at the very front. The shader's joint array and the clamp in drawCaster then share
    // one limit.
    skinnedSource.insert(skinnedSource.find('\n') + 1, "#define MAX_JOINTS " + std::to_string(shaders::kMaxJoints) + "\n");
    if (!skinned_.build("skinned shadow caster", skinnedSource.c_str(), shaders::kShadowCasterFragment, error)) {
        return false;
    }
    rigidModel_ = rigid_.location("u_model");
    rigidViewProjection_ = rigid_.location("u_lightViewProjection");
    skinnedModel_ = skinned_.location("u_model");
    skinnedViewProjection_ = skinned_.location("u_lightViewProjection");
    skinnedJoints_ = skinned_.location("u_joints[0]");
    return true;
}

void ShadowMap::ensureStorage() {
    // The framebuffer name doubles as the "already made" flag. The size is a constant, so the
    // storage never has to be rebuilt.
    if (framebuffer_) return;
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kResolution, kResolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison: each lookup is already a 2×2 weighted test.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns a test result, not a depth: 1 where the reference depth
    // is at most the stored one, which means nothing nearer to the light covers the point.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing and reading colour are both turned off for this
    // framebuffer.
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::error("The shadow map could not be made");
}

void ShadowMap::begin(const Matrix4x4& lightViewProjection) {
    ensureStorage();
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A clear obeys the scissor box and the depth mask. Both are reset before it, or state left by
    // an earlier pass could keep old depths in the map.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, kResolution, kResolution);
    gl::DepthMask(GL_TRUE);
    gl::ClearDepth(1.0);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Disable(GL_BLEND);
    // Each caster sets its faces (see Faces); the slope-scaled offset keeps lit faces that the sun
    // grazes from shadowing themselves.
    facesSet_ = -1;
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    viewProjection_ = lightViewProjection;
    rigid_.use();
    inUse_ = &rigid_;
    gl::UniformMatrix4fv(rigidViewProjection_, 1, GL_FALSE, viewProjection_.m);
    // Uniform values belong to a program, so the skinned one needs this pass's matrix too. It is
    // sent when the first skinned caster appears, and not at all in a pass without one.
    skinnedPrepared_ = false;
}

void ShadowMap::drawCaster(const GpuMesh& mesh, const Matrix4x4& model, const Matrix4x4* joints, int jointCount, Faces faces) {
    // Packs both flags into 0..3, for instance closed and mirrored gives 3. The -1 set by begin
    // matches none of them, so the first caster always sets its state. Mirroring reverses the
    // winding, which is why it swaps the front face below.
    const int wanted = (faces.closed ? 1 : 0) + (faces.mirrored ? 2 : 0);
    if (wanted != facesSet_) {
        facesSet_ = wanted;
        if (faces.closed) {
            gl::Enable(GL_CULL_FACE);
            // A closed mesh writes only its back faces, which keeps the stored depth away from its
            // lit surface. An open mesh has no far side to rely on, so both its sides are drawn.
            gl::CullFace(GL_FRONT);
        } else {
            gl::Disable(GL_CULL_FACE);
        }
        // Fronts wind clockwise (see Mesh).
        gl::FrontFace(faces.mirrored ? GL_CCW : GL_CW);
    }
    if (joints && jointCount > 0) {
        if (inUse_ != &skinned_) {
            skinned_.use();
            inUse_ = &skinned_;
            if (!skinnedPrepared_) {
                gl::UniformMatrix4fv(skinnedViewProjection_, 1, GL_FALSE, viewProjection_.m);
                skinnedPrepared_ = true;
            }
        }
        gl::UniformMatrix4fv(skinnedModel_, 1, GL_FALSE, model.m);
        // Reads the matrices as one contiguous array from joints[0]. Joints beyond the shader's
        // limit are not sent.
        gl::UniformMatrix4fv(skinnedJoints_, std::min(jointCount, shaders::kMaxJoints), GL_FALSE, joints[0].m);
    } else {
        if (inUse_ != &rigid_) {
            rigid_.use();
            inUse_ = &rigid_;
        }
        gl::UniformMatrix4fv(rigidModel_, 1, GL_FALSE, model.m);
    }
    for (int s = 0; s < mesh.subMeshCount(); ++s) mesh.draw(s);
}

// Restores the offset, culling and winding, but leaves the shadow framebuffer and its viewport
// bound, so the caller has to set its own before drawing elsewhere.
void ShadowMap::end() {
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CW);
    inUse_ = nullptr;
}

}  // namespace engine::sdl_gl
