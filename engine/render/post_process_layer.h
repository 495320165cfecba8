#pragma once
// Switches the post-processing stack on for the camera on the same object: the camera's picture is
// post-processed while this component is enabled. It sees the volumes on the layers of
// `volumeLayer`, weighed at the position of `volumeTrigger` (the camera's object when unset).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"

namespace engine {

class PostProcessLayer final : public Component {
public:
    uint32_t volumeLayer() const { return volumeLayer_; }
    void setVolumeLayer(uint32_t mask) { volumeLayer_ = mask; }
    GameObject* volumeTrigger() const { return volumeTrigger_.get(); }
    void setVolumeTrigger(GameObject* trigger) { volumeTrigger_ = trigger; }
    // Where volumes are weighed.
    Vector3 triggerPosition() const;

    template <typename F>
    static void declareFields(F& f) {
        f.field("volumeLayer", &PostProcessLayer::volumeLayer_).field("volumeTrigger", &PostProcessLayer::volumeTrigger_);
    }

private:
    uint32_t volumeLayer_ = Layers::kAll;
    Ref<GameObject> volumeTrigger_;
};

}  // namespace engine
