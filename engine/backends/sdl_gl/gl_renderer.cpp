/*
 * Draws a frame by running the cameras in depth order, then the optional colour grade, then the
 * overlay interface. The same path serves the window and pictures read back; only the output
 * framebuffer and the size differ. When a grade is needed, screen cameras draw into an
 * intermediate target that the grade then reads, otherwise they draw straight to the output. The
 * resources must be built before the first frame, which creation sees to.
 */
#include "engine/backends/sdl_gl/gl_renderer.h"

#include <algorithm>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/backends/sdl_gl/detail/gl_resources.h"
#include "engine/backends/sdl_gl/detail/render_target.h"
#include "engine/backends/sdl_gl/detail/scene_pass.h"
#include "engine/backends/sdl_gl/detail/ui_pass.h"
#include "engine/backends/sdl_gl/gl_window.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/post_processing.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/font_library.h"

namespace engine {

// Member order matters: the interface pass takes the resources and the scene pass takes both, so
// they are built in that order and destroyed in reverse.
struct GlRenderer::Passes {
    // The renderer's own fonts, installed when the wiring gave none (see RendererOptions).
    std::unique_ptr<FontLibrary> fonts;
    // Declared after the fonts so that it is destroyed first, while the library it refers to still
    // exists.
    std::optional<ScopedService<const FontLibrary>> fontsInstalled;
    sdl_gl::GlResources resources;
    sdl_gl::UiPass ui{resources};
    sdl_gl::ScenePass scene{resources, ui};
    sdl_gl::RenderTarget graded;    // the cameras' picture before the colour grade
    sdl_gl::RenderTarget offscreen;  // pictures read back
};

namespace {

// The part of a target of `width` × `height` pixels a camera's normalised rectangle covers,
// kept inside the target.
Rect viewportOf(const Camera& camera, float width, float height) {
    // The edges are clamped rather than the size, so a part outside is cut off: edges at -0.25 and
    // 0.75 on 1280 pixels give x 0 and width 960. A rectangle wholly outside ends up with no area.
    const Rect r = camera.rect();
    const float x0 = mathf::clamp01(r.x), y0 = mathf::clamp01(r.y);
    const float x1 = mathf::clamp01(r.xMax()), y1 = mathf::clamp01(r.yMax());
    return {x0 * width, y0 * height, std::max(x1 - x0, 0.0f) * width, std::max(y1 - y0, 0.0f) * height};
}

// Whether the grade would change any pixel: one that would not is skipped, as a full-screen pass
// costs the software driver about as much as the scene.
bool gradeChangesThePicture(const PostProcessSettings& post) {
    // Exposure 0, contrast 1, saturation 1 and a white tint are the neutral values. The tint's
    // alpha is not compared.
    const bool grades = post.colorGradingEnabled && (post.exposure != 0.0f || post.contrast != 1.0f || post.saturation != 1.0f ||
                                                     post.tint.r != 1.0f || post.tint.g != 1.0f || post.tint.b != 1.0f);
    const bool vignette = post.vignetteEnabled && post.vignetteIntensity > 0.0f;
    return grades || vignette;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(GlWindow& window, const RendererOptions& options, std::string& error) {
    if (!gl::functionsLoaded()) {
        error = "no GL context: open a GlWindow first";
        return nullptr;
    }
    auto passes = std::make_unique<Passes>();
    std::string problem;
    if (!passes->resources.build(problem)) {
        error = problem;
        return nullptr;
    }
    // A library that is already installed and has fonts is left alone. A font that fails to load
    // is logged and does not stop the renderer from being made.
    if (const FontLibrary* installed = FontLibrary::shared(); !installed || installed->empty()) {
        passes->fonts = std::make_unique<FontLibrary>();
        if (!passes->fonts->loadDefaultFamily(options.fontFile, problem)) {
            log::error("Interface text will not show: " + problem);
        }
        passes->fontsInstalled.emplace(FontLibrary::sharedSlot(), *passes->fonts);
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(window, std::move(passes)));
}

GlRenderer::GlRenderer(GlWindow& window, std::unique_ptr<Passes> passes) : window_(&window), passes_(std::move(passes)) {}

GlRenderer::~GlRenderer() = default;

// Only one request is held, so a second call before the next render replaces the first. Sizes
// below 1 become 1.
void GlRenderer::captureNextFrame(int width, int height) { captureSize_ = std::make_pair(std::max(width, 1), std::max(height, 1)); }

// A capture draws the frame a second time, after the window has been presented, and the statistics
// left behind are then those of the capture.
void GlRenderer::render() {
    if (drawsToWindow_) {
        drawFrame(window_->width(), window_->height(), 0);
        window_->present();
    }
    if (captureSize_) {
        captured_ = renderToImage(captureSize_->first, captureSize_->second);
        captureSize_.reset();
    }
}

RgbaImage GlRenderer::renderToImage(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The Screen size is remembered because interface layout follows it while the picture is
    // drawn. It must be put back before returning, or the window's next frame would be laid out
    // for the picture's size.
    const int screenWidth = Screen::width(), screenHeight = Screen::height();
    Screen::setSize(width, height);
    passes_->offscreen.ensure(width, height, true);
    drawFrame(width, height, 0xFFFFFFFFu);
    RgbaImage image = passes_->offscreen.read();
    // Reading is done, so the window's framebuffer is bound again for whatever draws next.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    Screen::setSize(screenWidth, screenHeight);
    return image;
}

// Framebuffer 0 is the window, and 0xFFFFFFFF is not a GL name but the marker for the offscreen
// target, which must already have its size when this is called.
void GlRenderer::drawFrame(int width, int height, unsigned framebuffer) {
    Passes& p = *passes_;
    stats_ = FrameStats{};
    p.resources.meshes.collect();
    p.resources.textures.collect();
    // The picture goes to the window (framebuffer 0) or, for the offscreen marker, to the picture read back.
    auto bindOutput = [&] {
        if (framebuffer == 0xFFFFFFFFu) {
            p.offscreen.bind();
        } else {
            gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        }
    };

    std::vector<Camera*> cameras;
    for (Camera* camera : Camera::allCameras()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    // A stable sort keeps cameras of equal depth in the order they were listed: depths 1, 0, 0
    // become the two zeros in their old order, then the 1.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

    // Without a main camera there is no grade, and the picture goes straight to the output.
    const Camera* main = Camera::main();
    const PostProcessSettings post = PostProcessing::forCamera(main);
    const bool graded = main && post.active && gradeChangesThePicture(post);
    stats_.colorGraded = graded;
    auto bindScreen = [&] {
        if (graded) {
            p.graded.bind();
        } else {
            bindOutput();
        }
    };
    if (graded) p.graded.ensure(width, height, true);
    // The first camera's shadow map goes before anything is drawn into the picture.
    if (!cameras.empty()) p.scene.prepare(*cameras.front(), stats_);

    // Where no camera draws, the screen is black.
    bindScreen();
    // Clearing obeys the scissor and the colour and depth masks, so anything left over from
    // earlier drawing would keep parts of the old picture or depth.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, width, height);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::ClearDepth(1.0);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const Camera* camera : cameras) {
        if (const std::shared_ptr<RenderTexture>& texture = camera->sharedTargetTexture()) {
            // The rectangle is scaled by the texture's own size, not the screen's.
            sdl_gl::RenderTarget& target = p.resources.textures.target(texture);
            target.bind();
            p.scene.draw(*camera, viewportOf(*camera, static_cast<float>(target.width()), static_cast<float>(target.height())),
                         false, stats_);
        } else {
            // Bound again for each screen camera, since one before it may have left its texture
            // bound.
            bindScreen();
            p.scene.draw(*camera, viewportOf(*camera, static_cast<float>(width), static_cast<float>(height)), true, stats_);
        }
    }

    bindOutput();
    // A camera may have set a smaller viewport, while the grade and the overlay cover the whole
    // output.
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_CULL_FACE);
    if (graded) {
        sdl_gl::ShaderProgram& grade = p.resources.grade;
        grade.use();
        // Texture unit 0, where the ungraded picture is bound below.
        grade.set("u_source", 0);
        // A half that is switched off gets neutral values, so a vignette alone leaves exposure,
        // contrast, saturation and tint without effect.
        grade.set("u_exposure", post.colorGradingEnabled ? post.exposure : 0.0f);
        grade.set("u_contrast", post.colorGradingEnabled ? post.contrast : 1.0f);
        grade.set("u_saturation", post.colorGradingEnabled ? post.saturation : 1.0f);
        grade.set("u_tint", post.colorGradingEnabled ? post.tint : Color::white());
        grade.set("u_vignetteIntensity", post.vignetteEnabled ? post.vignetteIntensity : 0.0f);
        grade.set("u_vignetteColor", post.vignetteColor);
        grade.set("u_vignetteCenter", post.vignetteCenter.x, post.vignetteCenter.y);
        grade.set("u_vignetteSmoothness", post.vignetteSmoothness);
        grade.set("u_aspect", static_cast<float>(width) / static_cast<float>(height));
        // The triangle has to replace every pixel, so neither depth nor blending may take part.
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_BLEND);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, p.graded.colorTexture());
        p.resources.drawFullScreen();
    }
    // Drawn after the grade, so interface colours are not graded.
    p.ui.drawOverlay(stats_);
}

}  // namespace engine
