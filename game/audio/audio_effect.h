#pragma once
// AudioEffect: the one component through which the game makes a sound. It plays a SoundEffect
// on an engine audio source: the asset picks the clip, volume and pitch; the component adds a
// volume multiplier (which fades animate and controllers set), the player's sound or music
// switch, and its triggers: on start, on enable, when the object's particles start, when the
// object's button is clicked, and at the start or end of listed animations.
//
// Once the source goes quiet the component disables itself (idle effects cost nothing per frame)
// unless it waits for particles or enables; with destroyOnCompletion it destroys its object.
//
// Seamless effects (music that runs on across a scene load) leave their parent when created and
// survive the next load. If they are still playing then, every seamless AudioEffect of the new
// scene with the same sound takes over the playing source and its fade, so the new scene's
// controllers steer the sound that never stopped; the surviving effect then goes away (its
// source's object moves under the first taker). A seamless effect that is not playing at the
// load destroys itself; one that nobody takes over plays on and waits for the next load.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/foundation/animation_behaviour.h"
#include "game/foundation/sound_player.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace game {

struct SoundEffect;
class AudioEffectFade;

class AudioEffect : public engine::Component, public AnimationBehaviour::Callback, public SoundPlayer {
public:
    // An animation that plays the effect when it starts or ends, in either direction.
    struct AnimationEvent {
        engine::Ref<AnimationBehaviour> animation;
        bool onStart = false;
        bool onStartReverse = false;
        bool onEnd = false;
        bool onEndReverse = false;

        static void declareFields(engine::Fields<AnimationEvent>& f);
    };

    // Settings (level data).
    engine::Ref<engine::AudioSource> audioSource;  // when unset: the one on this object
    engine::Ref<AudioEffectFade> audioFade;        // its fade, on the same object
    const SoundEffect* sound = nullptr;
    bool playOnStart = false;
    bool playOnEnable = false;         // also keeps the component enabled while silent
    bool destroyOnCompletion = false;  // destroy the object once the source stops
    bool seamlessTransition = false;
    bool playOnParticles = false;
    bool playOnButton = false;
    std::vector<AnimationEvent> playOnAnimations;
    float volumeMultiplier = 1;
    std::optional<float> overridePitch;  // instead of the asset's random pitch

    // State.
    bool firstScene = true;  // cleared at the first scene load it lives through
    bool particlesArePlaying = false;
    engine::Ref<engine::ParticleSystem> particles;  // found on the object on first use

    // Plays the sound (nothing without a sound or on an inactive object). Enables the component.
    // An unknown sound type or clip mode throws, abandoning the play.
    void play() override;
    void stop();
    bool isPlaying() const;
    void setPlaying(bool shouldPlay);
    // 1 or 0: the switch that governs this sound's type.
    float settingsVolume() const;
    void setVolumeMultiplier(float multiplier);
    // source volume = sound volume × volumeMultiplier × settingsVolume.
    void applyVolumeMultipliers();
    // Moves the object to the scene root, so it outlives its owner, and destroys it when done.
    void detachFromObject();
    // The fade, or nullptr with an error logged ("Audio `name` doesn't have a fade effect attached").
    AudioEffectFade* fadeEffect();
    // A copy of this effect's object playing `sound` (nullptr without a sound).
    AudioEffect* templateInstantiateAndPlay(const SoundEffect* otherSound, bool destroyWhenDone);

    // Whether this effect took over a playing sound at the scene load that made it.
    bool continuesFromLastScene() const { return tookOver_; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onEnable() override;
    void update() override;

    void animationStart(AnimationBehaviour& animation) override;
    void animationDone(AnimationBehaviour& animation) override;

    static void declareFields(engine::Fields<AudioEffect>& f);

private:
    // The source and fade to use: the settings, else the ones on this object.
    engine::AudioSource* source() const;
    AudioEffectFade* fade() const;
    void playIfListed(AnimationBehaviour& animation, bool atStart);
    void listenForSceneLoad();
    void onSceneLoaded(engine::Scene& loaded);
    void takeOver(engine::AudioSource* source, AudioEffectFade* fade, float multiplier);

    bool playingFromEnable_ = false;  // play() is enabling the component: onEnable must not play again
    bool listeningForLoad_ = false;
    int sceneLoadListener_ = 0;  // the engine's id of this effect's scene-loaded listener
    bool tookOver_ = false;
};

}  // namespace game
