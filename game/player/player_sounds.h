#pragma once
// PlayerSounds: the boy's sounds, all played through one AudioEffect (a new sound replaces the
// effect's definition).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AudioEffect;
struct SoundEffect;

class PlayerSounds : public engine::Component {
public:
    const SoundEffect* chargeSound = nullptr;
    const SoundEffect* damagedSound = nullptr;
    const SoundEffect* dieSound = nullptr;
    const SoundEffect* swordDrawSound = nullptr;
    const SoundEffect* swordSleatheSound = nullptr;
    const SoundEffect* swordSwingSound = nullptr;
    const SoundEffect* swordHitSound = nullptr;
    const SoundEffect* stunSound = nullptr;
    engine::Ref<AudioEffect> audioEffect;  // the one on this object when not set

    void playCharge() { play(chargeSound); }
    void playDamaged() { play(damagedSound); }
    void playDie() { play(dieSound); }
    void playSwordDraw() { play(swordDrawSound); }
    void playSwordSleathe() { play(swordSleatheSound); }
    void playSwordSwing() { play(swordSwingSound); }
    void playSwordHit() { play(swordHitSound); }
    void playStunSound() { play(stunSound); }

    void awake() override;

    static void declareFields(engine::Fields<PlayerSounds>& f);

private:
    void play(const SoundEffect* sound);
};

}  // namespace game
