#include "engine/backends/sdl_gl/detail/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl_gl/detail/text_layout.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::sdl_gl {
namespace {

std::vector<Canvas*> rootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return roots;
}

bool drawsOverScreen(const Canvas& canvas) {
    return canvas.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay ||
           (canvas.renderMode() == Canvas::RenderMode::ScreenSpaceCamera && !canvas.worldCamera());
}

// Graphics whose material has this shader are drawn as the scene wipe, from the material's
// "_Progress" (0 covered, 1 clear) and "_Direction".
constexpr const char* kSceneWipeShader = "UI/SceneWipe";

struct RadialFill {
    float centerX, centerY;  // 0..1 of the rectangle
    float startDegrees;      // where a counter-clockwise sweep starts
    float rangeDegrees;
};

// The sweep of a radial fill: its centre, where it starts and how far it goes, by method and origin.
RadialFill radialFill(Image::FillMethod method, int origin) {
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right corner.
            constexpr RadialFill corners[] = {{0, 0, 0, 90}, {0, 1, 270, 90}, {1, 1, 180, 90}, {1, 0, 90, 90}};
            return corners[origin];
        }
        case Image::FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge.
            constexpr RadialFill edges[] = {{0.5f, 0, 0, 180}, {0, 0.5f, 270, 180}, {0.5f, 1, 180, 180}, {1, 0.5f, 90, 180}};
            return edges[origin];
        }
        default: {
            // Origins: bottom, right, top, left.
            constexpr RadialFill sides[] = {{0.5f, 0.5f, 270, 360}, {0.5f, 0.5f, 0, 360}, {0.5f, 0.5f, 90, 360}, {0.5f, 0.5f, 180, 360}};
            return sides[origin];
        }
    }
}

}  // namespace

void UiPass::drawOverlay(GlRenderer::FrameStats& stats) {
    const Matrix4x4 screen = Matrix4x4::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                              static_cast<float>(Screen::height()), -10000.0f, 10000.0f);
    for (Canvas* canvas : rootCanvases()) {
        if (drawsOverScreen(*canvas)) drawCanvas(*canvas, screen, stats);
    }
}

void UiPass::drawForCamera(const Camera& camera, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats) {
    for (Canvas* canvas : rootCanvases()) {
        const bool own = canvas->renderMode() == Canvas::RenderMode::ScreenSpaceCamera && canvas->worldCamera() == &camera;
        const bool world = canvas->renderMode() == Canvas::RenderMode::WorldSpace &&
                           (camera.cullingMask() & Layers::bit(canvas->gameObject().layer())) != 0;
        if (own || world) drawCanvas(*canvas, viewProjection, stats);
    }
}

void UiPass::drawCanvas(Canvas& canvas, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats) {
    canvas.refresh();  // cheap when nothing changed; the screen may have changed size since lateUpdate
    const float pixelsPerUnit = canvas.renderMode() == Canvas::RenderMode::WorldSpace ? 1.0f : canvas.scaleFactor();
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    if (canvas.renderMode() == Canvas::RenderMode::WorldSpace) {
        gl::Enable(GL_DEPTH_TEST);
    } else {
        gl::Disable(GL_DEPTH_TEST);
    }
    resources_.sprite.use();
    resources_.sprite.set("u_texture", 0);
    gl::ActiveTexture(GL_TEXTURE0);
    drawTree(canvas.gameObject(), viewProjection, pixelsPerUnit, stats);
    gl::DepthMask(GL_TRUE);
}

void UiPass::drawTree(GameObject& object, const Matrix4x4& viewProjection, float pixelsPerUnit, GlRenderer::FrameStats& stats) {
    if (!object.activeInHierarchy()) return;
    std::vector<Graphic*> graphics;
    object.getComponents(graphics);
    for (Graphic* graphic : graphics) {
        if (graphic->enabled()) drawGraphic(*graphic, viewProjection, pixelsPerUnit, stats);
    }
    const Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) drawTree(t.child(i).gameObject(), viewProjection, pixelsPerUnit, stats);
}

void UiPass::drawGraphic(Graphic& graphic, const Matrix4x4& viewProjection, float pixelsPerUnit, GlRenderer::FrameStats& stats) {
    ShaderProgram& program = resources_.sprite;
    mesh_.clear();
    GLuint texture = resources_.textures.white();
    int mode = 0;
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        const RectTransform* rt = text->findRectTransform();
        if (!rt || text->text().empty() || !resources_.font.loaded()) return;
        TextStyle style;
        style.fontSize = text->fontSize();
        style.lineSpacing = text->lineSpacing();
        style.alignment = text->alignment();
        style.color = Color32::fromColor(text->drawColor());
        // Bake at the size the text shows at, scaled elements included.
        const float scale = std::fabs(text->transform().lossyScale().y / std::max(text->canvas()->transform().lossyScale().y, 1e-6f));
        const FontAtlas::Face& face = layoutText(text->text(), style, rt->rect(), pixelsPerUnit * scale, resources_.font, mesh_);
        texture = face.texture;
        mode = 1;
        stats.glyphs += static_cast<int>(mesh_.vertices.size() / 4);
    } else {
        graphic.populateMesh(mesh_);
        std::shared_ptr<Texture> source = graphic.mainTexture();
        if (!source && graphic.material()) source = graphic.material()->mainTexture();
        texture = resources_.textures.get(source);
    }
    if (mesh_.indices.empty()) return;

    program.use();
    program.set("u_mode", mode);
    program.set("u_modelViewProjection", viewProjection * graphic.transform().localToWorldMatrix());
    float fillRange = 0.0f;
    if (auto* image = dynamic_cast<Image*>(&graphic); image && image->type() == Image::Type::Filled &&
                                                         image->fillMethod() != Image::FillMethod::Horizontal &&
                                                         image->fillMethod() != Image::FillMethod::Vertical) {
        if (image->fillAmount() <= 0.0f) return;
        const RadialFill fill = radialFill(image->fillMethod(), image->fillOrigin());
        const Rect r = image->findRectTransform()->rect();
        const float start = image->fillClockwise() ? fill.startDegrees + fill.rangeDegrees : fill.startDegrees;
        fillRange = fill.rangeDegrees * mathf::deg2Rad;
        program.set("u_fillRect", Vector4{r.x, r.y, r.width, r.height});
        program.set("u_fillCenter", fill.centerX, fill.centerY);
        program.set("u_fillStart", (fill.rangeDegrees >= 360.0f ? fill.startDegrees : start) * mathf::deg2Rad);
        program.set("u_fillAmount", image->fillAmount());
        program.set("u_fillDirection", image->fillClockwise() ? -1.0f : 1.0f);
    }
    program.set("u_fillRange", fillRange);
    const Material* material = graphic.material();
    const bool wipe = material && material->shader()->name() == kSceneWipeShader && graphic.findRectTransform();
    if (wipe) {
        const Rect r = graphic.findRectTransform()->rect();
        program.set("u_fillRect", Vector4{r.x, r.y, r.width, r.height});
        program.set("u_wipe", 1);
        program.set("u_wipeProgress", material->getFloat("_Progress"));
        program.set("u_wipeDirection", material->getFloat("_Direction"));
    }
    gl::BindTexture(GL_TEXTURE_2D, texture);
    resources_.sprites.draw(mesh_);
    // The other users of the program (particles) draw no wipe.
    if (wipe) program.set("u_wipe", 0);
    ++stats.graphics;
}

}  // namespace engine::sdl_gl
