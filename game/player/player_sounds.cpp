/*
 * Plays the sounds through one shared AudioEffect, which play() loads with the wanted sound and
 * then starts.
 */
#include "game/player/player_sounds.h"

#include "engine/assets/fields.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"

namespace game {

void PlayerSounds::awake() {
    // An effect assigned in the data wins; otherwise the one on this object is used. If neither
    // exists, play() does nothing.
    if (!audioEffect) audioEffect = getComponent<AudioEffect>();
}

void PlayerSounds::play(const SoundEffect* sound) {
    AudioEffect* effect = audioEffect.get();
    if (!effect) return;
    // The sound must be set before play() starts the effect. It stays set afterwards, replacing
    // whatever the effect held before.
    effect->sound = sound;
    effect->play();
}

void PlayerSounds::declareFields(engine::Fields<PlayerSounds>& f) {
    f.field("chargeSound", &PlayerSounds::chargeSound)
        .field("damagedSound", &PlayerSounds::damagedSound)
        .field("dieSound", &PlayerSounds::dieSound)
        .field("swordDrawSound", &PlayerSounds::swordDrawSound)
        .field("swordSleatheSound", &PlayerSounds::swordSleatheSound)
        .field("swordSwingSound", &PlayerSounds::swordSwingSound)
        .field("swordHitSound", &PlayerSounds::swordHitSound)
        .field("stunSound", &PlayerSounds::stunSound)
        .field("audioEffect", &PlayerSounds::audioEffect);
    // The operations are bound by name, so renaming a string breaks whatever calls it by that
    // name, including the spelling "playSwordSleathe".
    f.operation("playCharge", &PlayerSounds::playCharge)
        .operation("playDamaged", &PlayerSounds::playDamaged)
        .operation("playDie", &PlayerSounds::playDie)
        .operation("playSwordDraw", &PlayerSounds::playSwordDraw)
        .operation("playSwordSleathe", &PlayerSounds::playSwordSleathe)
        .operation("playSwordSwing", &PlayerSounds::playSwordSwing)
        .operation("playSwordHit", &PlayerSounds::playSwordHit)
        .operation("playStunSound", &PlayerSounds::playStunSound);
}

}  // namespace game
