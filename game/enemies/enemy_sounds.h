#pragma once
// EnemySounds: an enemy's sounds, all played through one AudioEffect (a new sound replaces the
// effect's definition). The die sound can be detached so that it outlives the enemy.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AudioEffect;
struct SoundEffect;

class EnemySounds : public engine::Component {
public:
    const SoundEffect* surprisedSound = nullptr;
    const SoundEffect* attackSound = nullptr;
    const SoundEffect* damagedSound = nullptr;
    const SoundEffect* dieSound = nullptr;
    const SoundEffect* popupSound = nullptr;
    engine::Ref<AudioEffect> audioEffect;  // the one on this object when not set

    void playSurprised() { play(surprisedSound); }
    void playAttack() { play(attackSound); }
    void playDamaged() { play(damagedSound); }
    void playPopup() { play(popupSound); }
    // With `detach` the effect leaves the enemy so that the sound plays on after it is destroyed.
    void playDie(bool detach);

    void awake() override;

    static void declareFields(engine::Fields<EnemySounds>& f);

private:
    void play(const SoundEffect* sound);
};

}  // namespace game
