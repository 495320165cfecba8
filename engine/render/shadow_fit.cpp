#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// The sphere's radius grows in these steps, so a shadow distance that changes a little from frame
// to frame (the farthest thing seen) keeps the texels where they were.
constexpr float kRadiusStep = 1.0f;

}  // namespace

ShadowFit ShadowFit::around(const Camera& camera, float distance, const Quaternion& lightRotation, int resolution) {
    ShadowFit fit;
    const float nearPlane = std::max(camera.nearClipPlane(), 0.0f);
    const float farPlane = std::max(std::min(distance, camera.farClipPlane()), nearPlane + 0.01f);
    // The corners of the view's slice from the near plane out to `farPlane`, in the camera's space
    // (+z along the view), then in the world.
    float nearHalfY = 0.0f, nearHalfX = 0.0f, farHalfY = 0.0f, farHalfX = 0.0f;
    const float aspect = std::max(camera.aspect(), 1e-3f);
    if (camera.orthographic()) {
        nearHalfY = farHalfY = camera.orthographicSize();
        nearHalfX = farHalfX = camera.orthographicSize() * aspect;
    } else {
        const float slope = std::tan(camera.fieldOfView() * 0.5f * mathf::deg2Rad);
        nearHalfY = slope * nearPlane;
        farHalfY = slope * farPlane;
        nearHalfX = nearHalfY * aspect;
        farHalfX = farHalfY * aspect;
    }
    const Transform& eye = camera.transform();
    const Vector3 position = eye.position(), right = eye.right(), up = eye.up(), forward = eye.forward();
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const bool far = i >= 4;
        const float hx = (i & 1 ? 1.0f : -1.0f) * (far ? farHalfX : nearHalfX);
        const float hy = (i & 2 ? 1.0f : -1.0f) * (far ? farHalfY : nearHalfY);
        corners[static_cast<size_t>(i)] = position + right * hx + up * hy + forward * (far ? farPlane : nearPlane);
    }
    // The corners move rigidly with the camera, so their mean and the farthest of them from it do
    // not change when the camera turns.
    Vector3 center = Vector3::zero();
    for (const Vector3& c : corners) center = center + c;
    center = center * (1.0f / 8.0f);
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, (c - center).magnitude());
    radius = std::ceil(radius / kRadiusStep) * kRadiusStep;

    const Vector3 lightRight = lightRotation * Vector3::right();
    const Vector3 lightUp = lightRotation * Vector3::up();
    const Vector3 lightForward = lightRotation * Vector3::forward();
    fit.lightView_.setRow(0, Vector4{lightRight, 0.0f});
    fit.lightView_.setRow(1, Vector4{lightUp, 0.0f});
    fit.lightView_.setRow(2, Vector4{lightForward, 0.0f});
    fit.lightView_.setRow(3, Vector4{0.0f, 0.0f, 0.0f, 1.0f});

    fit.radius_ = radius;
    fit.texel_ = 2.0f * radius / static_cast<float>(std::max(resolution, 1));
    Vector3 inLight = fit.lightView_.multiplyPoint3x4(center);
    inLight.x = std::floor(inLight.x / fit.texel_) * fit.texel_;
    inLight.y = std::floor(inLight.y / fit.texel_) * fit.texel_;
    fit.center_ = lightRight * inLight.x + lightUp * inLight.y + lightForward * inLight.z;
    fit.left_ = inLight.x - radius;
    fit.right_ = inLight.x + radius;
    fit.bottom_ = inLight.y - radius;
    fit.top_ = inLight.y + radius;
    fit.nearZ_ = inLight.z - radius;
    fit.farZ_ = inLight.z + radius;
    return fit;
}

namespace {

// The box's extent along the light's axes.
void spanIn(const Matrix4x4& lightView, const Bounds& box, Vector3& low, Vector3& high) {
    const Vector3 c = lightView.multiplyPoint3x4(box.center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        const Vector4 r = lightView.getRow(row);
        const float reach = std::abs(r.x) * box.extents.x + std::abs(r.y) * box.extents.y + std::abs(r.z) * box.extents.z;
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = reach;
    }
    low = c - e;
    high = c + e;
}

}  // namespace

bool ShadowFit::mayCast(const Bounds& box) const {
    Vector3 low, high;
    spanIn(lightView_, box, low, high);
    return high.x >= left_ && low.x <= right_ && high.y >= bottom_ && low.y <= top_ && low.z <= farZ_;
}

void ShadowFit::reachCaster(const Bounds& box) {
    Vector3 low, high;
    spanIn(lightView_, box, low, high);
    // A little room, so the caster's front never touches the clipping plane.
    nearZ_ = std::min(nearZ_, low.z - 0.1f);
}

Matrix4x4 ShadowFit::viewProjection() const {
    return Matrix4x4::ortho(left_, right_, bottom_, top_, nearZ_, farZ_) * lightView_;
}

Matrix4x4 ShadowFit::textureMatrix() const {
    Matrix4x4 toTexture = Matrix4x4::scale({0.5f, 0.5f, 0.5f});
    toTexture(0, 3) = toTexture(1, 3) = toTexture(2, 3) = 0.5f;
    return toTexture * viewProjection();
}

}  // namespace engine
