/*
 * Draws the UI canvases, either over the screen in pixel coordinates or through a camera's matrix.
 * Both entry points walk the sorted root canvases; drawCanvas sets the GL state, drawTree turns a
 * canvas into a list of items, and drawItem sets the uniforms and draws each one, passing labels
 * to drawText. The draw list and the scratch mesh are reused from one use to the next. Uniforms
 * also persist in the shared sprite program, so each item has to reset those a previous one may
 * have changed.
 */
#include "engine/backends/sdl_gl/detail/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine::sdl_gl {
namespace {

std::vector<Canvas*> rootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    }
    // Later canvases paint over earlier ones. The stable sort keeps canvases of equal order in the
    // sequence allCanvases gives, so overlapping ones do not swap places.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return roots;
}

// A camera-space canvas with no camera falls back to the overlay. It cannot be drawn twice,
// because drawForCamera takes such canvases only when their camera is the one given.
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
    // Brings any origin into 0..3, negatives included: -1 becomes 3 and 5 becomes 1. The tables
    // below are indexed with it unchecked.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        // Angles run counter-clockwise from the right, and each sweep stays inside the rectangle.
        // From the top-left corner (0, 1), it starts at 270 degrees, pointing down, and ends at
        // 360, pointing right.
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
    // One unit is one pixel, with the origin at the bottom left. The deep z range keeps elements
    // that are tilted or moved in z from being clipped.
    const Matrix4x4 screen = Matrix4x4::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                              static_cast<float>(Screen::height()), -10000.0f, 10000.0f);
    for (Canvas* canvas : rootCanvases()) {
        if (drawsOverScreen(*canvas)) drawCanvas(*canvas, screen, stats);
    }
}

void UiPass::drawForCamera(const Camera& camera, const Matrix4x4& viewProjection, GlRenderer::FrameStats& stats) {
    for (Canvas* canvas : rootCanvases()) {
        // A camera-space canvas is matched by its camera alone; the culling mask is consulted only
        // for canvases in the world.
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
    // Alpha has its own factors so that the target gathers coverage correctly. Drawing 0.5 over an
    // empty target leaves 0.5, whereas the colour factors would leave 0.5 * 0.5 = 0.25.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Nothing here writes depth, so draw order alone decides what covers what within the UI. World
    // canvases still test depth and can be hidden by the scene.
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
    // Writes are turned back on because a disabled depth mask would also block later depth clears.
    gl::DepthMask(GL_TRUE);
}

void UiPass::drawTree(GameObject& object, const Matrix4x4& viewProjection, float pixelsPerUnit, GlRenderer::FrameStats& stats) {
    Canvas* canvas = object.getComponent<Canvas>();
    if (!canvas) return;
    list_.build(*canvas);
    for (const CanvasDrawList::Item& item : list_.items()) drawItem(item, viewProjection, pixelsPerUnit, stats);
}

// Draws a label in three steps: glyphs by font face, then strokes, then icons. It relies on
// drawItem having put the program in use and set the matrix.
void UiPass::drawText(const CanvasDrawList::Item& item, float pixelsPerUnit, GlRenderer::FrameStats& stats) {
    const TextGlyphMesh& glyphs = *item.glyphs;
    const Text& text = *item.text;
    auto faded = [&](Color32 c) {
        // Adding 0.5 rounds to the nearest step, so 255 at a group alpha of 0.5 becomes 128. The
        // group alpha has to lie in 0..1 for the result to fit a byte.
        c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * item.groupAlpha + 0.5f);
        return c;
    };
    ShaderProgram& program = resources_.sprite;
    // Bake at the size the text shows at, scaled elements included.
    const float scale = std::fabs(text.transform().lossyScale().y / std::max(text.canvas()->transform().lossyScale().y, 1e-6f));
    const int pixelSize = static_cast<int>(std::lround(glyphs.fontSize * std::max(pixelsPerUnit * scale, 1e-3f)));
    // One draw per face the label uses (regular, bold, italic...), in the order they first appear.
    const Font* drawn[4] = {nullptr, nullptr, nullptr, nullptr};
    size_t faces = 0;
    for (const TextGlyphMesh::Glyph& g : glyphs.glyphs) {
        if (faces < 4 && std::find(drawn, drawn + faces, g.font) == drawn + faces) drawn[faces++] = g.font;
    }
    program.set("u_mode", 1);
    for (size_t f = 0; f < faces; ++f) {
        const Font& font = *drawn[f];
        const FontAtlas::Face& face = resources_.font.face(font, pixelSize);
        mesh_.clear();
        // Every glyph owns four consecutive vertices. Taking the smaller count keeps the loop
        // inside both arrays if they disagree.
        const size_t count = std::min(glyphs.glyphs.size(), glyphs.vertices.size() / 4);
        for (size_t i = 0; i < count; ++i) {
            const TextGlyphMesh::Glyph& g = glyphs.glyphs[i];
            if (g.font != &font) continue;
            const FontAtlas::Picture& picture = resources_.font.picture(font, pixelSize, g.index);
            if (!picture.drawn) continue;
            const UIVertex* v = &glyphs.vertices[i * 4];
            // These follow the order of the glyph's four vertices and must keep matching it.
            // Texture coordinates come from the glyph's box and positions from the vertices, so a
            // moved vertex still shows the same part of the picture.
            const Vector2 corners[4] = {{g.box.x, g.box.y}, {g.box.x, g.box.yMax()}, {g.box.xMax(), g.box.yMax()}, {g.box.xMax(), g.box.y}};
            UIVertex quad[4];
            for (int k = 0; k < 4; ++k) {
                quad[k] = v[k];
                quad[k].color = faded(v[k].color);
                quad[k].uv = FontAtlas::uvOf(face, picture, corners[k].x, corners[k].y);
            }
            mesh_.addQuad(quad[0], quad[1], quad[2], quad[3]);
            ++stats.glyphs;
        }
        gl::BindTexture(GL_TEXTURE_2D, face.texture);
        resources_.sprites.draw(mesh_);
    }
    // Strokes, icons and whatever uses the program next expect mode 0.
    program.set("u_mode", 0);
    // Strokes through struck text, in plain colour.
    mesh_.clear();
    for (size_t i = 0; i + 3 < glyphs.lineVertices.size(); i += 4) {
        UIVertex quad[4] = {glyphs.lineVertices[i], glyphs.lineVertices[i + 1], glyphs.lineVertices[i + 2], glyphs.lineVertices[i + 3]};
        for (UIVertex& corner : quad) corner.color = faded(corner.color);
        mesh_.addQuad(quad[0], quad[1], quad[2], quad[3]);
    }
    if (!mesh_.indices.empty()) {
        gl::BindTexture(GL_TEXTURE_2D, resources_.textures.white());
        resources_.sprites.draw(mesh_);
    }
    // Icons, one draw per texture.
    std::vector<bool> done(glyphs.sprites.size(), false);
    const size_t icons = std::min(glyphs.sprites.size(), glyphs.spriteVertices.size() / 4);
    // Each pass gathers all remaining icons that share the first one's texture. If icons 0 and 2
    // use one texture and icon 1 another, the draws are {0, 2} and then {1}. Empty sprites are
    // skipped.
    for (size_t first = 0; first < icons; ++first) {
        if (done[first] || !glyphs.sprites[first]) continue;
        const std::shared_ptr<Texture>& texture = glyphs.sprites[first]->texture;
        mesh_.clear();
        for (size_t i = first; i < icons; ++i) {
            if (done[i] || !glyphs.sprites[i] || glyphs.sprites[i]->texture != texture) continue;
            done[i] = true;
            const UIVertex* v = &glyphs.spriteVertices[i * 4];
            UIVertex quad[4] = {v[0], v[1], v[2], v[3]};
            for (UIVertex& corner : quad) corner.color = faded(corner.color);
            mesh_.addQuad(quad[0], quad[1], quad[2], quad[3]);
        }
        gl::BindTexture(GL_TEXTURE_2D, resources_.textures.get(texture));
        resources_.sprites.draw(mesh_);
    }
}

void UiPass::drawItem(const CanvasDrawList::Item& item, const Matrix4x4& viewProjection, float pixelsPerUnit,
                      GlRenderer::FrameStats& stats) {
    Graphic& graphic = *item.graphic;
    ShaderProgram& program = resources_.sprite;
    program.use();
    program.set("u_modelViewProjection", viewProjection * graphic.transform().localToWorldMatrix());
    // Clears the range a radial image may have left behind; the text path returns before it is set
    // again below.
    program.set("u_fillRange", 0.0f);
    if (item.text) {
        drawText(item, pixelsPerUnit, stats);
        ++stats.graphics;
        return;
    }
    program.set("u_mode", 0);
    float fillRange = 0.0f;
    // Only radial fills need the shader's sweep. Horizontal and vertical ones take the ordinary
    // path with a range of 0.
    if (auto* image = dynamic_cast<Image*>(&graphic); image && image->type() == Image::Type::Filled &&
                                                         image->fillMethod() != Image::FillMethod::Horizontal &&
                                                         image->fillMethod() != Image::FillMethod::Vertical) {
        // An empty fill draws nothing and is not counted in the statistics.
        if (image->fillAmount() <= 0.0f) return;
        const RadialFill fill = radialFill(image->fillMethod(), image->fillOrigin());
        const Rect r = image->findRectTransform()->rect();
        // A clockwise sweep starts at the far end and runs back: a start of 0 with a range of 90
        // begins at 90 and heads to 0. A full circle keeps its start, as adding 360 degrees would
        // give the same direction.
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
    // The wipe is computed over the graphic's rectangle, so without a rect transform the graphic
    // is drawn normally. It shares u_fillRect with the radial fill, which is harmless because both
    // store the same rectangle.
    const bool wipe = material && material->shader()->name() == kSceneWipeShader && graphic.findRectTransform();
    if (wipe) {
        const Rect r = graphic.findRectTransform()->rect();
        program.set("u_fillRect", Vector4{r.x, r.y, r.width, r.height});
        program.set("u_wipe", 1);
        program.set("u_wipeProgress", material->getFloat("_Progress"));
        program.set("u_wipeDirection", material->getFloat("_Direction"));
    }
    gl::BindTexture(GL_TEXTURE_2D, resources_.textures.get(item.texture));
    resources_.sprites.draw(list_.mesh(item));
    // The other users of the program (particles) draw no wipe.
    if (wipe) program.set("u_wipe", 0);
    ++stats.graphics;
}

}  // namespace engine::sdl_gl
