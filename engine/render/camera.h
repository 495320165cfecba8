#pragma once
// Camera: how the world is looked at and where the picture goes. The camera sits at its object's
// position and looks along its forward axis (+z); scale is ignored. Screen points are pixels with
// the origin at the bottom-left corner of the screen (or of the target texture), as touches are;
// viewport points run from (0, 0) bottom-left to (1, 1) top-right of the camera's rectangle.
// The third coordinate of a screen or viewport point is the distance in front of the camera,
// measured along its forward axis (negative behind it).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/component_registry.h"
#include "engine/render/rect.h"

namespace engine {

class RenderTexture;

class Camera final : public Component {
public:
    enum class ClearFlags {
        Skybox,      // the scene's sky material (RenderSettings), else the background colour
        SolidColor,  // the background colour
        Depth,       // keep the colour, clear the depth
        Nothing,     // draw over what is there
    };

    static constexpr const char* kMainCameraTag = "MainCamera";

    // The main camera: among the enabled cameras of the running engine (its scene and the objects
    // that survive loads) tagged "MainCamera", the one that has been enabled the longest. Ties are
    // thus broken by enable order, so a helper camera tagged later (a reduced-resolution copy camera)
    // never takes over from the game's camera. nullptr when there is none.
    static Camera* main();
    // Enabled cameras of the running engine in the order they were enabled. The backend draws
    // them sorted by depth (lower first; ties in this order).
    static std::vector<Camera*> allCameras();

    // --- projection ---
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Vertical field of view in degrees, kept within 0.00001..179.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float distance) { farClipPlane_ = distance; }
    // Half the view's height in world units, for orthographic projection.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height: the pixel rectangle's unless set explicitly.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_ = 0.0f; }

    // --- where the picture goes ---
    // Normalised rectangle of the target the camera draws into; default all of it.
    Rect rect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    // The camera's rectangle in pixels of its target (the screen when there is no target texture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The texture drawn into instead of the screen, or nullptr. Shared so that a texture released
    // elsewhere never leaves the camera pointing at freed memory.
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    const std::shared_ptr<RenderTexture>& sharedTargetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
    // Drawing order among cameras: lower depth draws first.
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }

    // --- culling ---
    // One bit per layer; 0 draws nothing but the background.
    uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(uint32_t mask) { cullingMask_ = mask; }
    // Per-layer draw distances; 0 means "up to the far plane".
    const std::array<float, kLayerCount>& layerCullDistances() const { return layerCullDistances_; }
    void setLayerCullDistances(const std::array<float, kLayerCount>& distances) { layerCullDistances_ = distances; }
    // true: per-layer distances are measured from the camera position; false: along the view axis.
    bool layerCullSpherical() const { return layerCullSpherical_; }
    void setLayerCullSpherical(bool spherical) { layerCullSpherical_ = spherical; }
    // How far objects of the layer are drawn: its distance when set and nearer than the far plane,
    // else the far plane.
    float effectiveCullDistance(int layer) const;
    // Whether an object of `layer` at `worldPoint` passes the culling mask and its layer's distance
    // (the frustum itself is the backend's business).
    bool passesLayerCulling(int layer, const Vector3& worldPoint) const;

    // --- matrices (column vectors, see Matrix4x4) ---
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // --- conversions ---
    Vector3 worldToViewportPoint(const Vector3& world) const;
    Vector3 worldToScreenPoint(const Vector3& world) const;
    Vector3 viewportToWorldPoint(const Vector3& viewport) const;
    Vector3 screenToWorldPoint(const Vector3& screen) const;
    Vector3 screenToViewportPoint(const Vector3& screen) const;
    Vector3 viewportToScreenPoint(const Vector3& viewport) const;
    Vector2 screenToViewportPoint(const Vector2& screen) const { return screenToViewportPoint(Vector3{screen}).xy(); }
    // The ray from the near plane through the point, away from the camera.
    Ray viewportPointToRay(const Vector2& viewport) const;
    Ray screenPointToRay(const Vector2& pixels) const;

    void onEnable() override;
    void onDisable() override;

    // The designer's settings (the target texture and per-layer distances are set by code).
    template <typename F>
    static void declareFields(F& f) {
        f.field("orthographic", &Camera::orthographic_)
            .field("fieldOfView", &Camera::fieldOfView_)
            .field("nearClipPlane", &Camera::nearClipPlane_)
            .field("farClipPlane", &Camera::farClipPlane_)
            .field("orthographicSize", &Camera::orthographicSize_)
            .field("rect", &Camera::rect_)
            .field("depth", &Camera::depth_)
            .field("clearFlags", &Camera::clearFlags_)
            .field("backgroundColor", &Camera::backgroundColor_)
            .field("cullingMask", &Camera::cullingMask_)
            .field("layerCullSpherical", &Camera::layerCullSpherical_);
    }

private:
    // Half the view's width and height at distance 1 (perspective) or in world units (orthographic).
    Vector2 halfExtents() const;

    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float orthographicSize_ = 5.0f;
    float aspect_ = 0.0f;  // 0: from the pixel rectangle
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    float depth_ = 0.0f;
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    uint32_t cullingMask_ = Layers::kAll;
    std::array<float, kLayerCount> layerCullDistances_{};
    bool layerCullSpherical_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Camera::ClearFlags> {
    static constexpr EnumName<Camera::ClearFlags> names[] = {{Camera::ClearFlags::Skybox, "Skybox"},
                                                             {Camera::ClearFlags::SolidColor, "SolidColor"},
                                                             {Camera::ClearFlags::Depth, "Depth"},
                                                             {Camera::ClearFlags::Nothing, "Nothing"}};
};
