#pragma once
// GlRenderer: draws the running engine's scene with OpenGL, as the drawing step of the frame.
//
// Each frame: every enabled camera, lowest depth first (ties in enable order), into its target
// texture or the window, within its rectangle, after clearing as its clear flags say (the sky of
// RenderSettings, the background colour, depth only, or nothing). A camera draws the enabled
// renderers on the layers of its culling mask that lie within their layer's cull distance and
// inside its view: opaque materials first (front to back), then transparent ones (render queue
// above 2500, back to front, blended), then particles as soft camera-facing quads, then the
// interface canvases it shows (camera and world canvases). Lit materials get the ambient light,
// up to four lights (directional, point, spot) and fog; shaders named "Unlit/...", "UI/...",
// "Sprites/...", "Particles/..." are unlit. Opaque draws are grouped by program, material and
// mesh; nothing is allocated per drawn item.
//
// Shadows: the brightest directional light whose shadows are Hard or Soft throws them, through a
// shadow map fitted to each camera's view out to 40 m (nearer when all it sees is nearer), steady
// as the camera moves. Renderers cast unless their shadowCastingMode is Off (ShadowsOnly ones cast
// and are not drawn); lit renderers that receiveShadows are darkened by the light's
// shadowStrength where a caster hides them, with its shadowBias (metres) and shadowNormalBias
// (texels) against self-shadowing. Soft edges take four filtered lookups, hard ones one. Materials give "_Color", "_MainTex" and its
// "_MainTex_ST" tiling and offset, and "_Cull" (0 none, 1 front, 2 back: the default).
//
// The grey world, from the global shader values: lit surfaces within "_GreyDistance" of
// "_GreyOrigin" (xyz) are drained to their luminance, blending back to their colours over
// "_FadeDistance" beyond. "_GreyNoise" (a texture) roughens that edge; "_ColorsTexture" (a ramp,
// dark on the left) gives the colour of each grey level. Distance and fade both 0: nothing is grey,
// and drawing costs what it did without.
//
// After the cameras, when the main camera's post-processing is on (an enabled PostProcessLayer)
// and the blend's colour grading or vignette changes something, the picture goes through the
// colour grade (exposure, contrast, saturation, tint, vignette). Overlay canvases are drawn last, over
// everything, by sorting order.
//
// Sky material: "_SkyColor" above, "_HorizonColor" at the horizon and "_GroundColor" below; a
// material with none of them draws its "_Color" everywhere.
//
// The renderer needs the window's GL context current; it must go before the window.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/rgba_image.h"
#include "engine/core/engine_system.h"

namespace engine {

class GlWindow;

struct RendererOptions {
    // Labels lay out with the installed FontLibrary, which the wiring fills from the content. When
    // it installed none, or an empty one (a picture made without a content folder), the renderer
    // reads this regular face and the bold and oblique ones beside it (DejaVuSans-Bold.ttf,
    // -Oblique, -BoldOblique) and installs them while it lives.
    std::filesystem::path fontFile = "content/fonts/DejaVuSans.ttf";
};

class GlRenderer final : public EngineSystem {
public:
    // What the last frame drew, for diagnostics and tests.
    struct FrameStats {
        int cameras = 0;
        int meshDraws = 0;      // submeshes drawn, over all cameras
        int shadowCasters = 0;  // renderers drawn into the sun's shadow map, over all cameras
        int particles = 0;
        int graphics = 0;       // interface graphics drawn
        int glyphs = 0;
        bool colorGraded = false;
    };

    // Draws with `window`'s context. nullptr, with the reason in `error`, when the programs do
    // not build. Fonts it has to read and cannot are logged, and text then draws nothing.
    static std::unique_ptr<GlRenderer> create(GlWindow& window, const RendererOptions& options, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Whether render() draws into the window (a headless run that only wants the last frame's
    // picture turns it off).
    bool drawsToWindow() const { return drawsToWindow_; }
    void setDrawsToWindow(bool draws) { drawsToWindow_ = draws; }

    // The next render() also draws the frame offscreen at this size and keeps the picture.
    void captureNextFrame(int width, int height);
    // The last picture captured (empty until there is one).
    const RgbaImage& capturedImage() const { return captured_; }

    // Draws the running engine's scene now into an offscreen picture of this size and reads it
    // back. Screen reports that size while it draws (canvases are laid out for it), then the
    // window's size again.
    RgbaImage renderToImage(int width, int height);

    // The frame's drawing step.
    void render() override;

    const FrameStats& lastFrameStats() const { return stats_; }

private:
    struct Passes;  // the GL side
    explicit GlRenderer(GlWindow& window, std::unique_ptr<Passes> passes);
    void drawFrame(int width, int height, unsigned framebuffer);

    GlWindow* window_;
    std::unique_ptr<Passes> passes_;
    bool drawsToWindow_ = true;
    std::optional<std::pair<int, int>> captureSize_;
    RgbaImage captured_;
    FrameStats stats_;
};

}  // namespace engine
