/*
 * Plays an AudioEffect from the collision callback once a hit has passed a time filter and a layer
 * filter.
 */
#include "game/audio/play_sound_on_collision.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "game/audio/audio_effect.h"
#include "game/foundation/required_reference.h"

namespace game {

void PlaySoundOnCollision::declareFields(engine::Fields<PlaySoundOnCollision>& f) {
    f.field("initialPauseInterval", &PlaySoundOnCollision::initialPauseInterval)
        .field("layerMask", &PlaySoundOnCollision::layerMask)
        .field("sound", &PlaySoundOnCollision::sound)
        .field("startTime", &PlaySoundOnCollision::startTime);
}

// Enabling the object again in mid-level restarts the quiet period.
void PlaySoundOnCollision::onEnable() { startTime = static_cast<float>(engine::time().timeSinceLevelLoad()); }

void PlaySoundOnCollision::onCollisionEnter(const engine::Collision& collision) {
    // Enabled at 12.0 s with the default 0.1 s interval, it ignores hits until 12.1 s.
    if (engine::time().timeSinceLevelLoad() < static_cast<double>(startTime) + initialPauseInterval) return;
    if ((engine::Layers::bit(collision.gameObject().layer()) & layerMask) == 0) return;
    // The reference is checked only here, so an empty setting goes unnoticed until a hit passes
    // both filters.
    requireReference(sound, "sound").play();
}

}  // namespace game
