/*
 * Gives a canvas its scale, size and place. Nested canvases take their scale and pixel area from
 * the outermost canvas, which alone is placed by refresh(). That step fits the transform to the
 * screen or to a plane before the camera, then lays out the contents if the canvas size has
 * changed. Setters that affect the result call invalidate() after storing their value.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/component_registry.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

ComponentRegistry<Canvas>& registry() {
    // Built on first use, so it is ready whatever order other static objects start in.
    static ComponentRegistry<Canvas> canvases;
    return canvases;
}

}  // namespace

std::vector<Canvas*> Canvas::allCanvases() { return registry().live(); }

void Canvas::onEnable() {
    registry().add(this);
    RectTransform::of(gameObject());
    invalidate();
    refresh();
}

void Canvas::onDisable() { registry().remove(this); }

void Canvas::setRenderMode(RenderMode mode) {
    renderMode_ = mode;
    invalidate();
}

void Canvas::setWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    invalidate();
}

void Canvas::setPlaneDistance(float distance) {
    planeDistance_ = distance;
    invalidate();
}

void Canvas::setScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    invalidate();
}

void Canvas::setScaleFactor(float factor) {
    // Zero, negative and NaN factors all become 0.0001, because size() and screenToCanvasPoint()
    // divide by the scale.
    scaleFactor_ = factor > 0.0001f ? factor : 0.0001f;
    invalidate();
}

void Canvas::setReferenceResolution(const Vector2& resolution) {
    referenceResolution_ = Vector2::max(resolution, Vector2{1.0f, 1.0f});
    invalidate();
}

void Canvas::setMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = mathf::clamp01(match);
    invalidate();
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    // A world-space canvas uses the fixed factor whatever its scale mode.
    if (scaleMode_ == ScaleMode::ConstantPixelSize || renderMode_ == RenderMode::WorldSpace) return scaleFactor_;
    const Vector2 pixels = pixelRect().size();
    const float logWidth = std::log2(std::max(pixels.x, 1.0f) / referenceResolution_.x);
    const float logHeight = std::log2(std::max(pixels.y, 1.0f) / referenceResolution_.y);
    // Blending logarithms makes doubling and halving cancel out. With a reference of 800x600 and
    // match 0.5, 1600x300 gives 1 and -1, so the scale is 1; 1600x600 gives 1 and 0, so about
    // 1.41.
    return std::exp2(mathf::lerp(logWidth, logHeight, matchWidthOrHeight_));
}

Rect Canvas::pixelRect() const {
    if (!isRootCanvas()) return rootCanvas()->pixelRect();
    if (renderMode_ == RenderMode::ScreenSpaceCamera) {
        if (const Camera* camera = worldCamera_.get()) return camera->pixelRect();
    }
    // Also the answer in camera mode while no camera is set.
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 Canvas::size() const {
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) {
        const RectTransform* own = gameObject().getComponent<RectTransform>();
        if (!isRootCanvas() && own) return own->rect().size();
        return own ? own->sizeDelta() : Vector2::zero();
    }
    // 1600 pixels at scale 2 are 800 canvas units.
    return pixelRect().size() / scaleFactor();
}

Vector2 Canvas::screenToCanvasPoint(const Vector2& screenPoint) const {
    // The result counts from the pixel area's minimum corner: with that corner at (20, 10) and
    // scale 2, screen point (100, 50) becomes (40, 20).
    return (screenPoint - pixelRect().min()) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().getComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Walks to the very top instead of stopping at the first canvas found, so the outermost one
    // wins.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* above = t->gameObject().getComponent<Canvas>()) root = above;
    }
    return root;
}

const Canvas* Canvas::rootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas(); }

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera_.get();
        case RenderMode::WorldSpace: return root->worldCamera_ ? root->worldCamera_.get() : Camera::main();
    }
    return nullptr;
}

void Canvas::refresh() {
    if (!isRootCanvas() || !alive()) return;
    Transform& t = transform();
    const float scale = scaleFactor();
    const Rect pixels = pixelRect();
    const Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    if (renderMode_ == RenderMode::WorldSpace) {
        // Placed by its Transform like any object.
    } else if (camera) {
        const Transform& view = camera->transform();
        // World units per screen pixel at the plane's distance.
        const float viewHeight = camera->orthographic()
                                     ? 2.0f * camera->orthographicSize()
                                     : 2.0f * planeDistance_ * std::tan(camera->fieldOfView() * mathf::deg2Rad * 0.5f);
        const float unitsPerPixel = pixels.height > 0.0f ? viewHeight / pixels.height : 1.0f;
        t.setPositionAndRotation(view.position() + view.forward() * planeDistance_, view.rotation());
        // One canvas unit covers `scale` pixels, and each pixel covers unitsPerPixel in the world,
        // so the product makes the canvas fill the view.
        t.setLocalScale(Vector3::one() * (scale * unitsPerPixel));
    } else {
        // Here one world unit stands for one screen pixel, so an 800x600 screen puts the canvas at
        // (400, 300).
        const Vector2 centre = pixels.center();
        t.setPositionAndRotation(Vector3{centre, 0.0f}, Quaternion::identity());
        t.setLocalScale(Vector3::one() * scale);
    }
    const Vector2 now = size();
    // The transform is set at each refresh, but layout is repeated just for a new size. laidOut_
    // forces the first one even if the size equals the stored value.
    if (!laidOut_ || now != laidOutSize_) {
        laidOut_ = true;
        laidOutSize_ = now;
        RectTransform::of(gameObject()).applyLayout();
    }
}

}  // namespace engine
