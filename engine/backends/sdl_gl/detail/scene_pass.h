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

private:
    struct Item {
        const GpuMesh* mesh = nullptr;
        int submesh = 0;
        std::shared_ptr<Material> material;
        const Renderer* renderer = nullptr;
        Matrix4x4 model;
        Bounds bounds;  // world
        int queue = 0;
        float distance = 0.0f;  // along the view, for sorting
        bool transparent = false;
        const std::vector<Matrix4x4>* joints = nullptr;  // skinned on the GPU by these
    };

    void clear(const Camera& camera, bool toScreen, const Matrix4x4& viewProjection);
    void collect(const Camera& camera, const Matrix4x4& viewProjection);
    void drawItems(const Camera& camera, const Matrix4x4& viewProjection, bool transparent, GlRenderer::FrameStats& stats);
    // The lights a lit item takes, strongest first up to the program's slots, laid out by kind.
    struct LightSlots {
        std::array<Vector4, shaders::kMaxLights> position{}, color{}, spotCone{};
        int directional = 0, point = 0, spot = 0;
    };
    LightSlots chooseLights(const Item& item) const;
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
    std::vector<Item> items_;
    std::vector<Light*> lights_;
    std::vector<std::unique_ptr<GpuMesh>> skinned_;  // this frame's baked poses
    size_t skinnedUsed_ = 0;
    GreyLook grey_;
};

}  // namespace engine::sdl_gl
