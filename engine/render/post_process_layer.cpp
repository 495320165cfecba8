/*
 * Supplies the point where volumes are weighed, read afresh from a transform on each call.
 */
#include "engine/render/post_process_layer.h"

namespace engine {

Vector3 PostProcessLayer::triggerPosition() const {
    const GameObject* trigger = volumeTrigger_.get();
    return trigger ? trigger->transform().position() : transform().position();
}

}  // namespace engine
