/*
 * Turns changes in a renderer's visibility into volume fades. start() sets the volume outright and
 * stores the first state in visible_; lateUpdate() compares each frame with it and begins a fade
 * only on a change.
 */
#include "game/audio/renderer_with_sound.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/audio/audio_effect.h"
#include "game/audio/audio_effect_fade.h"
#include "game/foundation/renderer_visibility.h"
#include "game/foundation/required_reference.h"

namespace game {

void RendererWithSound::declareFields(engine::Fields<RendererWithSound>& f) {
    f.field("audioEffect", &RendererWithSound::audioEffect);
}

bool RendererWithSound::seen() const {
    const engine::Renderer* renderer = renderer_.get();
    return renderer && isVisibleToAnyCamera(*renderer);
}

void RendererWithSound::start() {
    renderer_ = gameObject().getComponent<engine::Renderer>();
    // Without its effect or its renderer there is nothing to follow: it stops looking (and says
    // why once) instead of failing every frame.
    if (!audioEffect) {
        // Must precede the throw, which leaves start() at once.
        setEnabled(false);
        throw MissingReference("audioEffect");
    }
    if (!renderer_) {
        setEnabled(false);
        throw std::runtime_error("RendererWithSound needs a renderer on its object");
    }
    visible_ = seen();
    // Set without a fade, so an object that starts out of view is silent immediately.
    audioEffect->setVolumeMultiplier(visible_ ? 1.0f : 0.0f);
}

void RendererWithSound::lateUpdate() {
    AudioEffect* effect = audioEffect.get();
    if (!effect) return;
    const bool now = seen();
    if (now == visible_) return;
    // Stored before the fade is looked up, so an effect without one logs its error once per
    // change, not every frame.
    visible_ = now;
    if (AudioEffectFade* fade = effect->fadeEffect()) {
        if (visible_) {
            fade->fadeIn();
        } else {
            fade->fadeOut();
        }
    }
}

}  // namespace game
