#pragma once
// The root of an interface: the rectangle its elements are laid out in, and how it maps to the
// screen.
//
// Overlay canvases cover the screen, drawn after every camera; their world space is screen pixels
// (origin bottom-left), so an element's world corners are where it shows. Camera canvases stand
// `planeDistance` in front of their camera, facing it and filling its view; without a camera they
// behave as overlay canvases. World-space canvases are placed and sized like any object.
//
// Size and scale. The canvas is size() units large, its pixel size divided by scaleFactor(). With
// ConstantPixelSize the scale factor is the one set. With ScaleWithScreenSize it follows the
// pixel size against `referenceResolution`: 2 ^ lerp(log2(width / referenceWidth),
// log2(height / referenceHeight), matchWidthOrHeight), so match 0 keeps the reference width
// across the canvas and 1 the reference height.
//
// The canvas places its root each frame (lateUpdate) and whenever an element asks for its
// corners, re-laying out the elements when its size has changed.
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

namespace engine {

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // Enabled canvases of the running engine, in the order they were enabled.
    static std::vector<Canvas*> allCanvases();

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode);
    Camera* worldCamera() const { return worldCamera_.get(); }
    void setWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void setPlaneDistance(float distance);
    // Canvases with higher orders draw over (and take touches before) lower ones.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode);
    // The effective scale factor (see above); setting it chooses it for ConstantPixelSize.
    float scaleFactor() const;
    void setScaleFactor(float factor);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(const Vector2& resolution);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match);

    // The pixels the canvas covers: the screen, or its camera's pixel rectangle.
    Rect pixelRect() const;
    // pixelRect().size() / scaleFactor(), in canvas units (a world canvas: its own rectangle).
    Vector2 size() const;
    // A screen point in canvas units from the canvas's lower-left corner: where an element
    // anchored at (0, 0) of the root should be put to show at that point.
    Vector2 screenToCanvasPoint(const Vector2& screenPoint) const;

    // True when no Canvas sits above this one; nested canvases are part of their root's interface.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;
    // The camera used to turn screen points into the canvas's space: nullptr for overlay (and
    // camera canvases without a camera); the world camera, else the main camera, for world canvases.
    Camera* eventCamera() const;

    // Places the root for the current screen and camera; re-lays out the elements when the
    // canvas's size has changed.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override { refresh(); }

    template <typename F>
    static void declareFields(F& f) {
        f.field("renderMode", &Canvas::renderMode_)
            .field("worldCamera", &Canvas::worldCamera_)
            .field("planeDistance", &Canvas::planeDistance_)
            .field("sortingOrder", &Canvas::sortingOrder_)
            .field("scaleMode", &Canvas::scaleMode_)
            .field("scaleFactor", &Canvas::scaleFactor_)
            .field("referenceResolution", &Canvas::referenceResolution_)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
    }

private:
    void invalidate() { laidOut_ = false; }

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float matchWidthOrHeight_ = 0.0f;

    bool laidOut_ = false;
    Vector2 laidOutSize_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Canvas::RenderMode> {
    static constexpr EnumName<Canvas::RenderMode> names[] = {
        {Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {Canvas::RenderMode::WorldSpace, "WorldSpace"}};
};

template <>
struct engine::EnumNames<engine::Canvas::ScaleMode> {
    static constexpr EnumName<Canvas::ScaleMode> names[] = {
        {Canvas::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {Canvas::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
