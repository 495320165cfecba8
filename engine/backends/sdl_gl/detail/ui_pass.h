#pragma once
// Draws interface canvases: every active, enabled graphic under a root canvas in hierarchy order
// (children over their parents), with its geometry (CanvasDrawList: Graphic::populateMesh, or the label's glyph mesh with each glyph's picture
// from the font atlas and each icon's from its sprite's texture),
// its texture and its colour with the groups' opacity. Private to the backend.
#include "engine/backends/sdl_gl/detail/gl_resources.h"
#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/math/matrix4x4.h"
#include "engine/ui/canvas_draw_list.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Graphic;
}  // namespace engine

namespace engine::sdl_gl {

class UiPass {
public:
    explicit UiPass(GlResources& resources) : resources_(resources) {}

    // Overlay canvases (and camera canvases without a camera) over the whole output, whose
    // world space is the Screen's pixels.
    void drawOverlay(GlRenderer::FrameStats& stats);
    // The camera canvases of `camera` and the world canvases on layers it sees, in its view.
    void drawForCamera(const Camera& camera, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats);

private:
    void drawCanvas(Canvas& canvas, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats);
    void drawTree(GameObject& object, const Matrix4x4& viewProjection, float pixelsPerUnit, GlRenderer::FrameStats& stats);
    void drawItem(const CanvasDrawList::Item& item, const Matrix4x4& viewProjection, float pixelsPerUnit,
                  GlRenderer::FrameStats& stats);
    void drawText(const CanvasDrawList::Item& item, float pixelsPerUnit, GlRenderer::FrameStats& stats);

    GlResources& resources_;
    CanvasDrawList list_;
    UIMesh mesh_;
};

}  // namespace engine::sdl_gl
