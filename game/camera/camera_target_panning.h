#pragma once
// CameraTargetPanning: a touch (or mouse) drag slides this object across the ground under the
// finger, like a map being dragged; the object always comes to rest on the ground.
#include <cstdint>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace game {

class CameraTargetPanning : public engine::Component {
public:
    // One finger followed across frames, in screen pixels (z = 0).
    struct Touch {
        int id = 0;
        engine::Vector3 previous;
        engine::Vector3 current;
    };

    static constexpr float kProbeHeight = 10;   // the ground ray starts this far above the candidate
    static constexpr float kProbeLength = 20;

    uint32_t groundLayerMask = 0;  // no layers until the level data names the ground
    std::vector<Touch> touches;

    void update() override;

    static void declareFields(engine::Fields<CameraTargetPanning>& f);

private:
    enum class Phase { Began, Moved, Ended };
    void apply(int id, const engine::Vector3& screen, Phase phase);
};

}  // namespace game
