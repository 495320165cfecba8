#include "game/audio/sound_effect.h"

#include <optional>
#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/error_boundary.h"
#include "engine/math/random.h"
#include "engine/platform/preferences.h"
#include "game/audio/audio_clip_codec.h"
#include "game/audio/audio_effect.h"

namespace game {
namespace {

// The switches as read for this run; empty until first used.
std::optional<bool> soundsSwitch;
std::optional<bool> musicSwitch;

bool readSwitch(std::optional<bool>& cached, const char* key) {
    if (!cached) cached = engine::preferences().getInt(key, 1) != 0;
    return *cached;
}

void applyEverywhere(engine::Scene& scene) {
    for (AudioEffect* effect : scene.findObjectsOfType<AudioEffect>(true)) {
        // One effect with a broken sound must not keep the others at the old volume.
        engine::guarded("applyVolumeMultipliers", &effect->gameObject(), [&] { effect->applyVolumeMultipliers(); });
    }
}

void writeSwitch(std::optional<bool>& cached, const char* key, bool enabled) {
    if (readSwitch(cached, key) == enabled) return;
    engine::preferences().setInt(key, enabled ? 1 : 0);
    cached = enabled;
    if (!engine::Engine::hasCurrent()) return;
    engine::Engine& running = engine::Engine::current();
    applyEverywhere(running.scene());
    applyEverywhere(running.persistentScene());
}

}  // namespace

void SoundEffect::declareFields(engine::Fields<SoundEffect>& f) {
    f.field("type", &SoundEffect::type)
        .field("playbackVolume", &SoundEffect::playbackVolume)
        .field("randomizePitch", &SoundEffect::randomizePitch)
        .field("looping", &SoundEffect::looping)
        .field("mode", &SoundEffect::mode)
        .field("singleClip", &SoundEffect::singleClip)
        .field("clipList", &SoundEffect::clipList)
        .field("currentClip", &SoundEffect::currentClip);
}

bool SoundEffect::soundsEnabled() { return readSwitch(soundsSwitch, kSoundsKey); }
void SoundEffect::setSoundsEnabled(bool enabled) { writeSwitch(soundsSwitch, kSoundsKey, enabled); }
bool SoundEffect::musicEnabled() { return readSwitch(musicSwitch, kMusicKey); }
void SoundEffect::setMusicEnabled(bool enabled) { writeSwitch(musicSwitch, kMusicKey, enabled); }

void SoundEffect::forgetCachedSwitches() {
    soundsSwitch.reset();
    musicSwitch.reset();
}

float SoundEffect::getVolume() const {
    switch (type) {
        case Type::effect:
            return playbackVolume * 0.2f;
        case Type::music:
        case Type::ambience:
            return playbackVolume;
    }
    throw std::runtime_error("");
}

float SoundEffect::getPitch() const { return 1.0f + engine::sharedRandom().range(-randomizePitch, randomizePitch); }

const engine::AudioClip* SoundEffect::getClip() const {
    switch (mode) {
        case Mode::single:
            return singleClip;
        case Mode::random:
            return randomClip();
        case Mode::cycle:
            return nextCycledClip();
    }
    throw std::runtime_error("¯\\_(ツ)_/¯");
}

const engine::AudioClip* SoundEffect::randomClip() const {
    const int count = static_cast<int>(clipList.size());
    // Drawing until the index differs from the last one would never end with a single clip
    // (and index an empty list with none): those cases are answered directly.
    if (count == 0) return nullptr;
    if (count == 1) {
        currentClip = 0;
        return clipList[0];
    }
    // One draw among the other clips: the same distribution as drawing until it differs.
    int index;
    if (currentClip >= 0 && currentClip < count) {
        index = engine::sharedRandom().range(0, count - 1);
        if (index >= currentClip) ++index;
    } else {
        index = engine::sharedRandom().range(0, count);
    }
    currentClip = index;
    return clipList[static_cast<size_t>(index)];
}

const engine::AudioClip* SoundEffect::nextCycledClip() const {
    const int64_t count = static_cast<int64_t>(clipList.size());
    if (count == 0) return nullptr;  // no modulo by zero
    // 64-bit and wrapped into range, so an authored index that is negative or at the int limit
    // still lands on a clip.
    const int64_t next = ((static_cast<int64_t>(currentClip) + 1) % count + count) % count;
    currentClip = static_cast<std::int32_t>(next);
    return clipList[static_cast<size_t>(next)];
}

}  // namespace game
