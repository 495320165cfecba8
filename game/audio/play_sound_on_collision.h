#pragma once
// PlaySoundOnCollision: a knock or clatter when something solid hits the object. Hits from
// objects on layers outside `layerMask` are silent, and so is every hit in the first
// `initialPauseInterval` seconds after the component is enabled (level time), so that objects
// settling onto the ground when a level loads do not all clatter at once.
#include <cstdint>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AudioEffect;

class PlaySoundOnCollision : public engine::Component {
public:
    // Settings (level data).
    float initialPauseInterval = 0.1f;  // seconds
    uint32_t layerMask = 0x0000FFFFu;   // layers 0 to 15
    engine::Ref<AudioEffect> sound;

    // State: time since the level loaded when the component was last enabled.
    float startTime = 0;

    void onEnable() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void declareFields(engine::Fields<PlaySoundOnCollision>& f);
};

}  // namespace game
