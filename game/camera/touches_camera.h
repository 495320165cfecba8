#pragma once
// TouchesCamera: the helper camera through which touch positions are mapped to the ground. Each
// frame it stands 15 units above the world origin with the main camera's rotation, so that rays
// through screen points reach the ground plane in the directions the player sees, wherever the
// main camera happens to be. Its object carries the engine camera the touch movement casts from.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class TouchesCamera : public engine::Component {
public:
    static constexpr engine::Vector3 kPosition{0, 15, 0};

    engine::Ref<engine::Camera> camera;  // the main camera; when unset, Camera::main()

    // Moves to kPosition with the main camera's rotation (keeps its rotation without one).
    void place();

    void awake() override { place(); }
    void update() override { place(); }
    void lateUpdate() override { place(); }

    static void declareFields(engine::Fields<TouchesCamera>& f);
};

}  // namespace game
