#pragma once
// Where the sun's shadow map lies for one camera: an orthographic box along the light, wide
// enough for the sphere around the part of the camera's view that gets shadows, and deep enough
// towards the sun to hold every caster that can throw a shadow into it.
//
// The sphere depends only on the camera's lens and the distance shadows reach, not on where the
// camera looks, and its centre is snapped to whole shadow-map texels across the light: a camera
// that moves or turns does not make the shadows' edges crawl.
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;

class ShadowFit {
public:
    // The box for `camera` out to `distance` metres along its view (at most its far plane), for a
    // light turned by `lightRotation` (it shines along that rotation's forward) and a square map
    // of `resolution` texels. The depth starts at the sphere; reachCaster extends it.
    static ShadowFit around(const Camera& camera, float distance, const Quaternion& lightRotation, int resolution);

    // Whether a world box can throw a shadow into the map (it overlaps the box across the light
    // and does not lie wholly beyond its far end).
    bool mayCast(const Bounds& box) const;
    // Pulls the near end back towards the sun so `box` lies inside.
    void reachCaster(const Bounds& box);

    // World to the light's clip space (x, y, z in -1..1 inside the box).
    Matrix4x4 viewProjection() const;
    // World to the map's texture coordinates (x, y in 0..1 across, z the stored depth 0..1).
    Matrix4x4 textureMatrix() const;
    // The size of one texel across the light, in metres.
    float texelSize() const { return texel_; }
    // The depth of the box along the light, in metres.
    float depthRange() const { return farZ_ - nearZ_; }
    // The sphere the box was fitted to (world), for tests and diagnostics.
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }

private:
    Matrix4x4 lightView_;  // world to the light's space: x, y across, z along the light
    Vector3 center_;
    float radius_ = 0.0f;
    float texel_ = 0.0f;
    float left_ = 0.0f, right_ = 0.0f, bottom_ = 0.0f, top_ = 0.0f;
    float nearZ_ = 0.0f, farZ_ = 0.0f;
};

}  // namespace engine
