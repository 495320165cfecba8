/*
 * Plays a SoundEffect through an AudioSource when a caller, button, animation, particle system,
 * enable or start asks for it. The triggers end in play(), which takes clip, volume and pitch from
 * the sound; later volume changes go through applyVolumeMultipliers(). update() notices the end of
 * playback and disables the component or destroys its object. With seamlessTransition the object
 * outlives its scene, and onSceneLoaded() hands the running source and fade to matching effects of
 * a new scene through takeOver(), or destroys the object once it is silent.
 */
#include "game/audio/audio_effect.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/audio/audio_effect_fade.h"
#include "game/audio/optional_float_codec.h"
#include "game/audio/sound_effect.h"
#include "game/foundation/required_reference.h"

namespace game {

void AudioEffect::AnimationEvent::declareFields(engine::Fields<AnimationEvent>& f) {
    f.field("animation", &AnimationEvent::animation)
        .field("onStart", &AnimationEvent::onStart)
        .field("onStartReverse", &AnimationEvent::onStartReverse)
        .field("onEnd", &AnimationEvent::onEnd)
        .field("onEndReverse", &AnimationEvent::onEndReverse);
}

void AudioEffect::declareFields(engine::Fields<AudioEffect>& f) {
    f.field("audioSource", &AudioEffect::audioSource)
        .field("audioFade", &AudioEffect::audioFade)
        .field("sound", &AudioEffect::sound)
        .field("playOnStart", &AudioEffect::playOnStart)
        .field("playOnEnable", &AudioEffect::playOnEnable)
        .field("destroyOnCompletion", &AudioEffect::destroyOnCompletion)
        .field("seamlessTransition", &AudioEffect::seamlessTransition)
        .field("playOnParticles", &AudioEffect::playOnParticles)
        .field("playOnButton", &AudioEffect::playOnButton)
        .field("playOnAnimations", &AudioEffect::playOnAnimations)
        .field("volumeMultiplier", &AudioEffect::volumeMultiplier)
        .field("overridePitch", &AudioEffect::overridePitch);
    f.operation("play", &AudioEffect::play)
        .operation("stop", &AudioEffect::stop)
        .operation("setPlaying", &AudioEffect::setPlaying)
        .operation("setVolumeMultiplier", &AudioEffect::setVolumeMultiplier)
        .operation("applyVolumeMultipliers", &AudioEffect::applyVolumeMultipliers)
        .operation("detachFromObject", &AudioEffect::detachFromObject);
}

engine::AudioSource* AudioEffect::source() const {
    // Components added in code may arrive after this one woke, so an unset source is looked up each time.
    return audioSource.wasSet() ? audioSource.get() : getComponent<engine::AudioSource>();
}

AudioEffectFade* AudioEffect::fade() const {
    return audioFade.wasSet() ? audioFade.get() : getComponent<AudioEffectFade>();
}

void AudioEffect::play() {
    // No sound or an inactive object is a silent no-op, while a missing source below throws.
    if (!sound || !gameObject().activeInHierarchy()) return;
    engine::AudioSource* target = source();
    if (!target) throw MissingReference("audioSource");
    if (!enabled()) {
        // Enabling runs onEnable, which must not play a second time with playOnEnable.
        playingFromEnable_ = true;
        // update() disables an effect that has gone quiet, so a replay must enable it again or its
        // end would go unnoticed.
        setEnabled(true);
        playingFromEnable_ = false;
    }
    const engine::AudioClip* clip = sound->getClip();
    // A sound volume of 0.8 with a multiplier of 0.5 gives 0.4, or 0 when its kind is switched
    // off. The clip still plays at 0, so applyVolumeMultipliers() can make it audible midway.
    const float volume = sound->getVolume() * volumeMultiplier * settingsVolume();
    const float pitch = overridePitch ? *overridePitch : sound->getPitch();
    if (!clip) return;  // an empty clip list: nothing to play
    target->setClip(clip);
    target->setVolume(volume);
    target->setPitch(pitch);
    target->setLoop(sound->looping);
    target->play();
}

void AudioEffect::stop() {
    if (engine::AudioSource* target = source()) target->stop();
}

bool AudioEffect::isPlaying() const {
    const engine::AudioSource* target = source();
    return target && target->isPlaying();
}

// Acts only on a change: asking for true while the sound runs does not restart it, as play()
// would.
void AudioEffect::setPlaying(bool shouldPlay) {
    const bool playing = isPlaying();
    if (shouldPlay && !playing) {
        play();
    } else if (!shouldPlay && playing) {
        stop();
    }
}

float AudioEffect::settingsVolume() const {
    // The condition covers the whole &&, so an effect without a sound follows the sounds switch,
    // not the music one.
    const bool on = sound && sound->type == SoundEffect::Type::music ? SoundEffect::musicEnabled() : SoundEffect::soundsEnabled();
    return on ? 1.0f : 0.0f;
}

void AudioEffect::setVolumeMultiplier(float multiplier) {
    volumeMultiplier = multiplier;
    applyVolumeMultipliers();
}

void AudioEffect::applyVolumeMultipliers() {
    if (!sound) return;
    if (engine::AudioSource* target = source()) target->setVolume(sound->getVolume() * volumeMultiplier * settingsVolume());
}

void AudioEffect::detachFromObject() {
    // Without a parent the object no longer goes when its former parent is destroyed, so
    // destroyOnCompletion takes over the clean-up in update().
    transform().setParent(nullptr);
    destroyOnCompletion = true;
}

AudioEffectFade* AudioEffect::fadeEffect() {
    AudioEffectFade* found = fade();
    if (!found) engine::log::error("Audio `" + gameObject().name() + "` doesn't have a fade effect attached", &gameObject());
    return found;
}

AudioEffect* AudioEffect::templateInstantiateAndPlay(const SoundEffect* otherSound, bool destroyWhenDone) {
    if (!otherSound) return nullptr;
    // The copy of this component is the one at the same place among the copy's AudioEffects.
    std::vector<AudioEffect*> originals;
    gameObject().getComponents(originals);
    // If this is the second AudioEffect on the object the index is 1, and copies[1] is its
    // counterpart.
    const size_t index = static_cast<size_t>(std::find(originals.begin(), originals.end(), this) - originals.begin());
    engine::GameObject* copy = engine::instantiate(gameObject());
    if (!copy) return nullptr;
    std::vector<AudioEffect*> copies;
    copy->getComponents(copies);
    if (index >= copies.size()) return nullptr;  // AudioEffect not registered: instantiate said so
    AudioEffect* effect = copies[index];
    effect->destroyOnCompletion = destroyWhenDone;
    // Replaced on the copy before play(), so this effect keeps its own sound.
    effect->sound = otherSound;
    effect->play();
    return effect;
}

void AudioEffect::awake() {
    volumeMultiplier = 1;
    if (!audioSource.wasSet()) {
        if (auto* found = getComponent<engine::AudioSource>()) audioSource = found;
    }
    if (!audioFade.wasSet()) {
        if (auto* found = getComponent<AudioEffectFade>()) audioFade = found;
    }
    // One registration per animation, so an animation listed twice plays the effect once.
    std::vector<AnimationBehaviour*> registered;
    for (const AnimationEvent& event : playOnAnimations) {
        AnimationBehaviour* animation = event.animation.get();
        if (!animation || std::find(registered.begin(), registered.end(), animation) != registered.end()) continue;
        registered.push_back(animation);
        animation->registerCallback(this);
    }
    if (seamlessTransition) {
        transform().setParent(nullptr);
        gameObject().markSurvivesSceneLoad();
        listenForSceneLoad();
    }
    if (playOnButton) {
        if (auto* button = getComponent<engine::Button>()) {
            // The listener holds a Ref instead of a bare this, so a click after the effect is gone
            // does nothing.
            button->onClick().addListener([self = engine::Ref<AudioEffect>(this)] {
                if (AudioEffect* effect = self.get()) effect->play();
            });
        }
    }
}

void AudioEffect::start() {
    if (playOnStart && !isPlaying()) play();
}

void AudioEffect::onEnable() {
    // While play() is enabling the component the flag is up, and play() itself goes on to start
    // the sound.
    if (playOnEnable && !playingFromEnable_) play();
}

void AudioEffect::update() {
    if (playOnParticles) {
        if (!particles) particles = getComponent<engine::ParticleSystem>();
        engine::ParticleSystem* system = particles.get();
        if (!system) throw std::runtime_error("Dorvik for fanden der er ikke noget particle system på " + gameObject().name());
        const bool playing = system->isPlaying();
        // Only the change from stopped to playing triggers the sound; a system that keeps running
        // does not restart it each frame. When the particles stop, the sound is left to finish.
        if (playing != particlesArePlaying) {
            particlesArePlaying = playing;
            if (playing) play();
        }
    }
    if (!isPlaying()) {
        // An effect watching particles must stay enabled, since update() is where it sees the next
        // burst.
        if (!playOnParticles && !playOnEnable) setEnabled(false);
        if (destroyOnCompletion) engine::destroy(&gameObject());
    }
}

void AudioEffect::animationStart(AnimationBehaviour& animation) { playIfListed(animation, true); }

void AudioEffect::animationDone(AnimationBehaviour& animation) { playIfListed(animation, false); }

// The direction picks the flag: a start played backwards looks at onStartReverse, an end played
// backwards at onEndReverse. Entries for the same animation are tried in order, and the first with
// its flag set plays the sound and ends the search, so one notification plays it at most once.
void AudioEffect::playIfListed(AnimationBehaviour& animation, bool atStart) {
    const bool backwards = animation.isPlayingBack();
    for (const AnimationEvent& event : playOnAnimations) {
        if (event.animation.get() != &animation) continue;
        const bool wanted = atStart ? (backwards ? event.onStartReverse : event.onStart)
                                    : (backwards ? event.onEndReverse : event.onEnd);
        if (wanted) {
            play();
            return;
        }
    }
}

void AudioEffect::listenForSceneLoad() {
    // A second call must not register again, because onDestroy() has a single id to remove.
    if (listeningForLoad_) return;
    listeningForLoad_ = true;
    sceneLoadListener_ =
        gameObject().engine().addSceneLoadedListener([self = engine::Ref<AudioEffect>(this)](engine::Scene& loaded) {
            if (AudioEffect* effect = self.get()) effect->onSceneLoaded(loaded);
        });
}

void AudioEffect::onDestroy() {
    // An id of 0 means no listener was registered, so there is nothing to remove.
    if (sceneLoadListener_ != 0) gameObject().engine().removeSceneLoadedListener(sceneLoadListener_);
    sceneLoadListener_ = 0;
}

void AudioEffect::onSceneLoaded(engine::Scene& loaded) {
    if (!listeningForLoad_) return;
    // Effects of the scene just loaded hear its notification too: that load is not "the next" one.
    if (&gameObject().scene() == &loaded) return;
    firstScene = false;
    // Nothing is left to carry over, so the surviving object goes instead of waiting through
    // further loads.
    if (!isPlaying()) {
        listeningForLoad_ = false;
        engine::destroy(&gameObject());
        return;
    }
    std::vector<AudioEffect*> takers;
    for (AudioEffect* other : loaded.findObjectsOfType<AudioEffect>()) {
        // Both sides must ask for a seamless transition and share the same SoundEffect object.
        if (other != this && other->sound == sound && other->seamlessTransition) takers.push_back(other);
    }
    if (takers.empty()) return;  // plays on; the next load decides again
    // Further load notifications are now ignored, so the source cannot be handed over twice.
    listeningForLoad_ = false;

    // isPlaying() was true above, which requires a source, so this pointer is not null; the fade
    // may be.
    engine::AudioSource* playing = source();
    AudioEffectFade* playingFade = fade();
    // Each taker gets the same source and fade, so they all act on one running sound.
    for (AudioEffect* taker : takers) taker->takeOver(playing, playingFade, volumeMultiplier);
    // The source's object now belongs to the first taker and goes when it goes; this effect is
    // spent. (Leaving it in place would keep one more survivor alive at every scene change.)
    AudioEffect& owner = *takers.front();
    // The fade must point at the new owner, since this effect is about to be destroyed.
    if (playingFade) playingFade->audioEffect = &owner;
    engine::GameObject& holder = playing->gameObject();
    // Moved before the destroy below: a holder that sits under this object would otherwise go with
    // it.
    holder.transform().setParent(&owner.transform());
    // When the source lives on this very object, only this component may go, or the sound would be
    // destroyed with it. Otherwise the whole object is spent.
    if (&holder == &gameObject()) {
        engine::destroy(this);
    } else {
        engine::destroy(&gameObject());
    }
}

// After this source() returns the running source, so a start() that comes later finds isPlaying()
// true and does not restart it. The multiplier comes along so that later volume updates keep the
// level reached.
void AudioEffect::takeOver(engine::AudioSource* playing, AudioEffectFade* playingFade, float multiplier) {
    audioSource = playing;
    audioFade = playingFade;
    volumeMultiplier = multiplier;
    tookOver_ = true;
}

}  // namespace game
