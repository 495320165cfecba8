/*
 * Once per frame, carries the requests held by the audio sources to the sound device and brings
 * the playback state back. The order in render matters: the device advances, ended voices and
 * positions are read back, the listener is placed, and only then are the sources pushed, so voices
 * that ended are free again before new sounds ask for one. voices_ records the owner and clip
 * serial of each voice made here, while the sources hold the same ids, so the two must change
 * together. The lists of sources and listeners are shared by all engines in the process, and those
 * of another engine are skipped.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, AudioBackend& backend) : engine_(engine), backend_(backend) {}

AudioSystem::~AudioSystem() {
    for (auto& [id, voice] : voices_) {
        backend_.destroyVoice(id);
        // A source can outlive this system. Left as it was, it would go on answering isPlaying
        // with true for voices that no longer exist.
        if (AudioSource* source = voice.source.get()) {
            // Its sounds are gone with the device's voices.
            source->mainVoice_ = 0;
            source->mainPlaying_ = false;
            source->oneShotVoices_.clear();
            source->paused_ = false;
        }
    }
}

void AudioSystem::render() {
    backend_.update(engine_.time().unscaledDeltaTime);  // real time: sound ignores the time scale
    readBack();
    placeListener();
    for (AudioSource* source : AudioSource::instances()) {
        if (!source->alive() || &source->gameObject().engine() != &engine_) continue;
        pushSource(*source);
    }
}

void AudioSystem::readBack() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        const VoiceId id = it->first;
        Voice& voice = it->second;
        AudioSource* source = voice.source.get();
        if (!source) {  // destroyed, or its scene was unloaded
            backend_.destroyVoice(id);
            it = voices_.erase(it);
            continue;
        }
        // The device also answers false for a paused voice, so voice.paused is what tells a held
        // sound from a finished one.
        if (!voice.paused && !backend_.isPlaying(id)) {  // came to the end of its clip
            backend_.destroyVoice(id);
            if (voice.oneShot) {
                auto& list = source->oneShotVoices_;
                list.erase(std::remove(list.begin(), list.end(), id), list.end());
            } else if (source->mainVoice_ == id) {
                source->mainVoice_ = 0;
                // With a restart waiting, mainPlaying_ and position_ already describe the new
                // play. restartMain then finds no old voice and starts a fresh one.
                if (!source->restart_) {  // not played again meanwhile
                    source->mainPlaying_ = false;
                    source->position_ = 0;
                }
            }
            it = voices_.erase(it);
            continue;
        }
        // A waiting restart or seek has put the wanted time in position_, and the device does not
        // know it yet. Reading the device now would overwrite it.
        if (!voice.oneShot && source->mainVoice_ == id && !source->restart_ && !source->seekPending_) {
            source->position_ = backend_.position(id);
        }
        ++it;
    }
}

void AudioSystem::placeListener() {
    AudioListener* heard = nullptr;
    size_t count = 0;
    for (AudioListener* listener : AudioListener::instances()) {
        if (!listener->isActiveAndEnabled() || &listener->gameObject().engine() != &engine_) continue;
        // The list is in creation order, so the first match is the earliest made.
        if (!heard) heard = listener;
        ++count;
    }
    // Warns when the count goes from at most one to more, not on every frame. Dropping back to one
    // and rising again warns again.
    if (count > 1 && lastListenerCount_ <= 1) {
        log::warning("Audio: " + std::to_string(count) + " audio listeners are active; only the one on '" +
                     heard->name() + "' is heard");
    }
    lastListenerCount_ = count;
    ListenerParams params;
    if (heard) {
        params.position = heard->transform().position();
        params.rotation = heard->transform().rotation();
    }
    backend_.setListener(params);
}

// Makes a voice, sets it up and records it in voices_; 0 means that nothing was started.
// Parameters and start position are set before play, so the sound does not begin at the wrong
// volume, place or time.
VoiceId AudioSystem::startVoice(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale,
                                double startAt) {
    if (clip.samples() == 0) return 0;  // nothing to hear: it ends at once
    const VoiceId id = backend_.createVoice(clip);
    if (id == 0) {
        // Warned about once, or a busy device would log a line for each sound it refuses.
        if (!warnedNoVoice_) {
            log::warning("Audio: no free voice on " + std::string(backend_.name()) + "; '" + clip.name() +
                             "' and later sounds may not be played",
                         &source.gameObject());
            warnedNoVoice_ = true;
        }
        return 0;
    }
    Voice voice;
    voice.source = &source;
    voice.clipSerial = clip.serial();
    voice.oneShot = oneShot;
    voice.volumeScale = volumeScale;
    // One-shots do not loop, even on a looping source.
    backend_.setParams(id, source.voiceParams(volumeScale, !oneShot && source.loop_));
    if (startAt > 0) backend_.seek(id, startAt);
    backend_.play(id);
    // A one-shot can be asked for while the source is paused. It is started and held at once, and
    // goes on with the others after unPause.
    if (source.paused_) {
        backend_.pause(id);
        voice.paused = true;
    }
    voices_.emplace(id, voice);
    return id;
}

void AudioSystem::releaseVoice(VoiceId id, bool stopFirst) {
    // An id that is not in voices_ is ignored, so a voice readBack has already destroyed is not
    // destroyed twice. The id is taken by value because restartMain passes the key of the very
    // entry erased here.
    if (voices_.erase(id) == 0) return;
    if (stopFirst) backend_.stop(id);
    backend_.destroyVoice(id);
}

void AudioSystem::restartMain(AudioSource& source) {
    source.restart_ = false;
    const AudioClip* clip = source.clip_;
    auto main = voices_.find(source.mainVoice_);
    // The voice can be reused only if it was made for this clip. Serials are compared because a
    // new clip may sit at the address of a deleted one.
    if (main != voices_.end() && clip && clip->samples() > 0 && main->second.clipSerial == clip->serial()) {
        // Playing again: move the voice back to the start.
        backend_.setParams(main->first, source.voiceParams(1, source.loop_));
        backend_.seek(main->first, source.startAt_);
        backend_.play(main->first);
        main->second.paused = false;
        if (source.paused_) {
            backend_.pause(main->first);
            main->second.paused = true;
        }
        return;
    }
    if (main != voices_.end()) releaseVoice(main->first, true);
    source.mainVoice_ = clip ? startVoice(source, *clip, false, 1, source.startAt_) : 0;
    if (source.mainVoice_ == 0) {  // an empty clip, or no free voice
        source.mainPlaying_ = false;
        source.position_ = 0;
    }
}

void AudioSystem::pushSource(AudioSource& source) {
    if (source.mainVoice_ == 0 && !source.restart_ && source.oneShotVoices_.empty() &&
        source.pendingOneShots_.empty() && source.stoppedVoices_.empty()) {
        source.paused_ = false;
        return;  // silent, nothing asked
    }
    // Stopped voices are released first, so that the device can give them to the sounds started
    // below.
    for (VoiceId id : source.stoppedVoices_) releaseVoice(id, true);
    source.stoppedVoices_.clear();
    // Ids of different devices can be equal, so finding the id is not enough: the voice must also
    // belong to this source.
    if (auto it = voices_.find(source.mainVoice_); it == voices_.end() || it->second.source.get() != &source) {
        source.mainVoice_ = 0;  // none, or one this system never made
    }

    // The main clip.
    if (source.restart_) {
        restartMain(source);
    } else if (source.mainVoice_ != 0) {
        // stop and setClip only clear mainPlaying_; the voice itself ends here.
        if (!source.mainPlaying_) {  // stopped, or its clip was changed
            releaseVoice(source.mainVoice_, true);
            source.mainVoice_ = 0;
        } else if (source.seekPending_) {
            backend_.seek(source.mainVoice_, source.position_);
        }
    }
    // Cleared after a restart too, whose starting point comes from startAt_.
    source.seekPending_ = false;

    // New one-shots.
    for (const AudioSource::OneShot& shot : source.pendingOneShots_) {
        // A shot that gets no voice is dropped, not tried again on the next frame.
        if (VoiceId id = startVoice(source, *shot.clip, true, shot.volumeScale, 0)) source.oneShotVoices_.push_back(id);
    }
    source.pendingOneShots_.clear();

    // Pause, and the parameters (volume, pitch, place) of every sound of the source.
    auto follow = [&](VoiceId id) {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        Voice& voice = it->second;
        // voice.paused holds what the device was last told, so pause and play are sent only on a
        // change, while the parameters go out every frame.
        if (source.paused_ != voice.paused) {
            if (source.paused_) {
                backend_.pause(id);
            } else {
                backend_.play(id);
            }
            voice.paused = source.paused_;
        }
        backend_.setParams(id, source.voiceParams(voice.volumeScale, !voice.oneShot && source.loop_));
    };
    if (source.mainVoice_ != 0) follow(source.mainVoice_);
    for (VoiceId id : source.oneShotVoices_) follow(id);
    // A pause left on with no sounds would hold back the next one-shot, which does not lift it.
    if (source.mainVoice_ == 0 && source.oneShotVoices_.empty()) source.paused_ = false;  // nothing left to hold
}

}  // namespace engine
