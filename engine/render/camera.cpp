/*
 * Turns the object's transform and the lens settings into matrices, point conversions, rays and
 * culling answers, worked out afresh on each call. halfExtents() sizes the view for the world and
 * viewport conversions, pixelRect() maps the viewport to pixels, and the conversions between
 * screen and world chain the two. Enabling and disabling a camera updates a static registry, which
 * main() and allCameras() read.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

ComponentRegistry<Camera>& registry() {
    static ComponentRegistry<Camera> cameras;
    return cameras;
}

// A point exactly in the camera plane would divide by zero; nudge it to just in front or behind.
float safeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::fabs(z) >= kTiny) return z;
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : registry().live()) {
        if (camera->isActiveAndEnabled() && camera->gameObject().compareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return registry().live(); }

void Camera::onEnable() { registry().add(this); }
void Camera::onDisable() { registry().remove(this); }

// The limits keep the tangent in halfExtents() positive and finite; an angle of 0 would make
// worldToViewportPoint() divide by zero.
void Camera::setFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f); }

float Camera::aspect() const {
    // Zero or less means the ratio comes from the pixels: 1920 by 1080 gives about 1.78, and a
    // rectangle without height gives 1.
    if (aspect_ > 0.0f) return aspect_;
    const Rect pixels = pixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::pixelRect() const {
    const float width = targetTexture_ ? static_cast<float>(targetTexture_->width()) : static_cast<float>(Screen::width());
    const float height = targetTexture_ ? static_cast<float>(targetTexture_->height()) : static_cast<float>(Screen::height());
    // rect_ holds fractions of the target: x 0.5 and width 0.5 on an 800-pixel-wide target give x
    // 400 and width 400.
    return {rect_.x * width, rect_.y * height, rect_.width * width, rect_.height * height};
}

int Camera::pixelWidth() const { return mathf::roundHalfToEvenToInt(pixelRect().width); }
int Camera::pixelHeight() const { return mathf::roundHalfToEvenToInt(pixelRect().height); }

float Camera::effectiveCullDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane_;
    const float distance = layerCullDistances_[static_cast<size_t>(layer)];
    // With the far plane at 1000, a layer distance of 200 gives 200, while 0 or 1500 gives 1000.
    return distance > 0.0f && distance < farClipPlane_ ? distance : farClipPlane_;
}

bool Camera::passesLayerCulling(int layer, const Vector3& worldPoint) const {
    if ((cullingMask_ & Layers::bit(layer)) == 0) return false;
    const Vector3 offset = worldPoint - transform().position();
    // Measured along the axis, a point behind the camera has a negative distance, so it passes any
    // positive limit; the spherical distance has no sign.
    const float distance = layerCullSpherical_ ? offset.magnitude() : Vector3::dot(offset, transform().forward());
    return distance <= effectiveCullDistance(layer);
}

Vector2 Camera::halfExtents() const {
    const float a = aspect();
    if (orthographic_) return {orthographicSize_ * a, orthographicSize_};
    // For 60 degrees this is tan(30°), about 0.577: half the view's height one unit ahead of the
    // camera.
    const float tanHalf = std::tan(fieldOfView_ * mathf::deg2Rad * 0.5f);
    return {tanHalf * a, tanHalf};
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Unit scale keeps the object's own scale from stretching the view.
    return Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const Vector2 half = halfExtents();
        return Matrix4x4::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane_, farClipPlane_);
    }
    return Matrix4x4::perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    const Vector3 view = transform().rotation().inverse() * (world - transform().position());
    const Vector2 half = halfExtents();
    // An orthographic view does not shrink with distance, so its divisor is 1.
    const float depth = orthographic_ ? 1.0f : safeDepth(view.z);
    const float ndcX = view.x / (depth * half.x);
    const float ndcY = view.y / (depth * half.y);
    // Maps -1..1 to 0..1 and returns the depth as measured, not nudged, so viewportToWorldPoint()
    // can reverse the step. With half extents of 1, a perspective view point (1, 0, 2) gives x
    // 0.75.
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, view.z};
}

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 half = halfExtents();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // In perspective the view widens with depth, so x 0.75 at depth 2 with a half width of 1 lands
    // 1 unit to the right; at depth 0 every point falls on the camera itself.
    const float scale = orthographic_ ? 1.0f : viewport.z;
    const Vector3 view{ndcX * half.x * scale, ndcY * half.y * scale, viewport.z};
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::viewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::screenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = pixelRect();
    // A rectangle without width or height divides by 1 instead, which keeps the result finite.
    const float width = pixels.width != 0.0f ? pixels.width : 1.0f;
    const float height = pixels.height != 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / width, (screen.y - pixels.y) / height, screen.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(const Vector2& viewport) const {
    const Vector3 origin = viewportToWorldPoint(Vector3{viewport, nearClipPlane_});
    if (orthographic_) return Ray(origin, transform().forward());
    const Vector2 half = halfExtents();
    // The same viewport point at depth 1, relative to the camera, so the ray carries on along the
    // line from the camera through its origin on the near plane.
    const Vector3 through{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, 1.0f};
    return Ray(origin, transform().rotation() * through);
}

Ray Camera::screenPointToRay(const Vector2& pixels) const { return viewportPointToRay(screenToViewportPoint(pixels)); }

}  // namespace engine
