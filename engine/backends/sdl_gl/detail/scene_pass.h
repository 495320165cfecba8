#pragma once
// Draws what one camera sees into the bound target: clear or sky, opaque then transparent
// renderers, particles, and the canvases shown through the camera. Private to the backend.
#include <array>
#include <memory>
#include <vector>

#include "engine/backends/sdl_gl/detail/gl_resources.h"
#include "engine/backends/sdl_gl/detail/shader_sources.h"
#include "engine/backends/sdl_gl/detail/ui_pass.h"
#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"
#include "engine/render/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class Camera;
class Light;
class Material;
class Renderer;
class RenderSettings;
}  // namespace engine

namespace engine::sdl_gl {

class ScenePass {
public:
    ScenePass(GlResources& resources, UiPass& ui) : resources_(resources), ui_(ui) {}

    // Draws `camera` into the bound framebuffer within `viewport` (pixels of the target). Clears
    // of the screen are opaque; clears of a target texture keep the background colour's alpha.
    void draw(const Camera& camera, const Rect& viewport, bool toScreen, GlRenderer::FrameStats& stats);
    // Collects what `camera` draws and draws the sun's shadow map for it, leaving the map's target
    // bound; the next draw of that camera uses them. Done before the frame's first clear, the
    // software driver merges that clear with the camera's instead of finishing it on its own.
    void prepare(const Camera& camera, GlRenderer::FrameStats& stats);

    // How far along the view the sun's shadows reach (nearer when everything seen is nearer).
    static constexpr float kShadowDistance = 40.0f;

private:
    // The lights a lit renderer takes, strongest first up to the program's slots, laid out by kind.
    struct LightSlots {
        std::array<Vector4, shaders::kMaxLights> position{}, color{}, spotCone{};
        int directional = 0, point = 0, spot = 0;
    };
    // One submesh to draw. Everything a draw sets is worked out while collecting, so drawing
    // only sorts and issues; the vectors holding items keep their storage from frame to frame.
    struct Item {
        const GpuMesh* mesh = nullptr;
        int submesh = 0;
        const GpuMesh::Patch* patch = nullptr;  // one patch of the submesh, or nullptr: all of it
        const Material* material = nullptr;  // held by the renderer (or the fallback) all frame
        MeshProgram* program = nullptr;
        GLuint texture = 0;  // 0: untextured
        Matrix4x4 model;
        Matrix4x4 normalMatrix;
        int queue = 0;
        float distance = 0.0f;  // along the view, for sorting
        bool transparent = false;
        bool mirrored = false;  // the placement turns the winding round
        int cull = 2;           // 0 none, 1 front, 2 back
        int lights = -1;        // index into lightSlots_, -1 unlit or no light
        const std::vector<Matrix4x4>* joints = nullptr;  // skinned on the GPU by these
    };
    // A renderer that throws the sun's shadow.
    struct Caster {
        const GpuMesh* mesh = nullptr;
        Matrix4x4 model;
        const std::vector<Matrix4x4>* joints = nullptr;
        Bounds bounds;
        ShadowMap::Faces faces;
    };
    // The sun's shadow for this camera.
    struct Sun {
        const Light* light = nullptr;  // nullptr: no shadows this camera
        int mode = 0;                  // 1 hard, 2 soft
        Matrix4x4 viewProjection;
        Matrix4x4 textureMatrix;
        Vector4 offset;   // towards the sun, and the normal offset in metres
        Vector3 params;   // strength, a texel (0..1 units), depth bias (stored depth units)
    };

    // Clears as the camera's flags say; returns the sky to draw behind the opaque surfaces, if any.
    const Material* clear(const Camera& camera, bool toScreen);
    void drawSky(const Material& sky, const Camera& camera, const Matrix4x4& viewProjection);
    void collect(const Camera& camera, const Matrix4x4& viewProjection);
    void fitShadows(const Camera& camera, float deepest);
    void drawShadowMap(GlRenderer::FrameStats& stats);
    void drawItems(const Camera& camera, const Matrix4x4& viewProjection, bool transparent, GlRenderer::FrameStats& stats);
    void prepare(MeshProgram& program, const Camera& camera, const Matrix4x4& viewProjection);
    // Fills `slots` for a renderer on `layer` within `bounds`.
    void chooseLights(int layer, const Bounds& bounds, LightSlots& slots);
    // The grey world as the shaders' globals give it, read once per camera.
    struct GreyLook {
        bool on = false;  // something is grey
        Vector4 origin;
        float distance = 0.0f, fade = 0.0f;
        float reach = 0.0f;  // beyond this distance from the origin nothing is grey, noise and all
        GLuint noise = 0;  // 0: none given
        bool ramp = false;  // the colours texture gave the ramp below
        std::array<Vector4, shaders::kGreyRampKeys> rampColors{};
    };
    GreyLook readGrey();
    void drawParticles(const Camera& camera, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats);

    GlResources& resources_;
    UiPass& ui_;
    // Per-frame scratch, reused.
    std::vector<Renderer*> renderers_;
    std::vector<Light*> allLights_;
    std::vector<Light*> lights_;
    std::vector<Item> items_;
    std::vector<uint32_t> order_;
    std::vector<LightSlots> lightSlots_;
    std::vector<Caster> casters_;
    struct Choice {
        const Light* light;
        float score;
    };
    std::vector<Choice> choices_;
    UIMesh particleQuads_;
    std::vector<std::pair<float, uint32_t>> particleOrder_;
    std::vector<std::unique_ptr<GpuMesh>> skinned_;  // this frame's baked poses
    size_t skinnedUsed_ = 0;
    const Camera* prepared_ = nullptr;  // the camera prepare() collected for, until it is drawn
    unsigned pass_ = 0;  // counts the cameras drawn, for what each program already has
    GreyLook grey_;
    Sun sun_;
};

}  // namespace engine::sdl_gl
