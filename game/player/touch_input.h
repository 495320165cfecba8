#pragma once
// The screen input shared by the two touch movement schemes: the position of the finger a scheme
// follows (each scheme keeps its own finger id), and where a screen point lies on the ground as
// the touch camera sees it.
#include <optional>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace game::touch_input {

// The followed finger's screen position (pixels, z = 0) while it is down. When it is gone, only a
// finger that went down this frame is taken up; one already down is not, nor one that went down
// on an interface element (it works that element, not the boy). Without touch support the
// held primary mouse button stands in. Throws std::runtime_error("No touch or mouse input
// available") when there is neither touch nor mouse.
std::optional<engine::Vector3> followedFinger(std::optional<int>& touchFingerIndex);

// The point where the camera's ray through `screenPoint` meets the ground plane (through the
// origin, normal up), when it lies ahead of the camera.
std::optional<engine::Vector3> groundPoint(const engine::Camera& camera, const engine::Vector3& screenPoint);

// The screen size from the input, never below one pixel, so ratios and viewport points stay finite.
engine::Vector2 screenSize();

}  // namespace game::touch_input
