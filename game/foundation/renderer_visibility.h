#pragma once
// Whether a renderer shows in some camera's picture this frame: it is enabled on an active
// object, one of the enabled cameras draws its layer at that distance, and its world bounds reach
// into that camera's view. The bounds test is the usual conservative one (a box that straddles a
// corner of the view may count as seen), which is what sounds and effects that follow visibility
// need.
namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace game {

bool isVisibleToCamera(const engine::Renderer& renderer, const engine::Camera& camera);
bool isVisibleToAnyCamera(const engine::Renderer& renderer);

}  // namespace game
