/*
 * Decides visibility with the simple tests first: active state, then layer and distance, and last
 * the box corners in clip space. The any-camera form tries the cameras in turn and stops at the
 * first that sees the renderer. Nothing here tests for occlusion, so an object behind a wall
 * counts as visible.
 */
#include "game/foundation/renderer_visibility.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace game {

bool isVisibleToCamera(const engine::Renderer& renderer, const engine::Camera& camera) {
    if (!renderer.isActiveAndEnabled() || !camera.isActiveAndEnabled()) return false;
    const engine::Bounds bounds = renderer.bounds();
    if (!camera.passesLayerCulling(renderer.gameObject().layer(), bounds.center)) return false;

    // Clip space runs from -w to w on every axis. The box is out of view only when all its
    // corners lie beyond one and the same side.
    const engine::Matrix4x4 toClip = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const engine::Vector3 low = bounds.min(), high = bounds.max();
    std::array<int, 6> outside{};
    // The bits of corner pick high or low on x, y and z: corner 5 (binary 101) is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector4 point{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                    (corner & 4) ? high.z : low.z, 1.0f};
        const engine::Vector4 clip = toClip * point;
        // Comparing with w instead of dividing by it keeps corners behind a perspective camera,
        // where w is negative, from flipping to the opposite side.
        if (clip.x < -clip.w) ++outside[0];
        if (clip.x > clip.w) ++outside[1];
        if (clip.y < -clip.w) ++outside[2];
        if (clip.y > clip.w) ++outside[3];
        if (clip.z < -clip.w) ++outside[4];
        if (clip.z > clip.w) ++outside[5];
    }
    for (int count : outside) {
        if (count == 8) return false;
    }
    return true;
}

bool isVisibleToAnyCamera(const engine::Renderer& renderer) {
    if (!renderer.isActiveAndEnabled()) return false;
    for (const engine::Camera* camera : engine::Camera::allCameras()) {
        if (isVisibleToCamera(renderer, *camera)) return true;
    }
    return false;
}

}  // namespace game
