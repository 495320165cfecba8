/*
 * Plays one-shot enemy sounds by handing the chosen definition to a single shared AudioEffect and
 * starting it. The public play operations go through play(), which does nothing when there is no
 * effect.
 */
#include "game/enemies/enemy_sounds.h"

#include "engine/assets/fields.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"

namespace game {

void EnemySounds::awake() {
    // A reference set in the level data wins; the search on this object only fills an empty one.
    if (!audioEffect) audioEffect = getComponent<AudioEffect>();
}

void EnemySounds::play(const SoundEffect* sound) {
    AudioEffect* effect = audioEffect.get();
    if (!effect) return;
    effect->sound = sound;
    effect->play();
}

void EnemySounds::playDie(bool detach) {
    play(dieSound);
    if (!detach) return;
    // Detached only after play() has started the sound, since the effect then no longer belongs to
    // this object.
    if (AudioEffect* effect = audioEffect.get()) effect->detachFromObject();
}

void EnemySounds::declareFields(engine::Fields<EnemySounds>& f) {
    f.field("surprisedSound", &EnemySounds::surprisedSound)
        .field("attackSound", &EnemySounds::attackSound)
        .field("damagedSound", &EnemySounds::damagedSound)
        .field("dieSound", &EnemySounds::dieSound)
        .field("popupSound", &EnemySounds::popupSound)
        .field("audioEffect", &EnemySounds::audioEffect);
    f.operation("playSurprised", &EnemySounds::playSurprised)
        .operation("playAttack", &EnemySounds::playAttack)
        .operation("playDamaged", &EnemySounds::playDamaged)
        .operation("playPopup", &EnemySounds::playPopup)
        .operation("playDie", &EnemySounds::playDie);
}

}  // namespace game
