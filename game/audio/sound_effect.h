#pragma once
// SoundEffect: a sound as designers set it up (content/assets/sounds/<id>.json): which clip to
// play (one, a random one, or the next in turn), how loud, how much the pitch wanders, and
// whether it loops. AudioEffect components play it.
//
// The player's two switches live here too: "enable_sounds" governs effects and ambience,
// "enable_music" governs music (preference store, 1 = on, 0 = off, missing = on). Each is read
// once and kept for the run; changing one stores it and re-applies every AudioEffect's volume.
#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace game {

struct SoundEffect : engine::Asset {
    enum class Type {
        effect = 0,    // at a fifth of playbackVolume; the sounds switch
        music = 1,     // the music switch
        ambience = 2,  // the sounds switch
    };
    enum class Mode {
        single = 0,  // singleClip
        random = 1,  // a random clip of clipList, never the last one again
        cycle = 2,   // the clips of clipList in turn
    };

    static constexpr const char* kSoundsKey = "enable_sounds";
    static constexpr const char* kMusicKey = "enable_music";

    Type type = Type::effect;
    float playbackVolume = 1;  // 0..1
    float randomizePitch = 0;  // pitch spread either side of 1
    bool looping = false;
    Mode mode = Mode::single;
    const engine::AudioClip* singleClip = nullptr;
    std::vector<const engine::AudioClip*> clipList;
    // The clip chosen last. It lives on the shared asset (the one piece of a sound that changes
    // while the game runs), so every player of the sound continues the same sequence.
    mutable std::int32_t currentClip = 0;

    // The switches (read from the preference store on first use).
    static bool soundsEnabled();
    static void setSoundsEnabled(bool enabled);
    static bool musicEnabled();
    static void setMusicEnabled(bool enabled);
    // Forgets the cached switches, so the next use reads the store again: a new run (tests).
    static void forgetCachedSwitches();

    // Volume by type; an unknown type throws (with an empty message).
    float getVolume() const;
    // 1 plus a uniform random value within ±randomizePitch.
    float getPitch() const;
    // The clip to play now by mode; nullptr when the mode's list is empty (then nothing plays).
    // An unknown mode throws "¯\_(ツ)_/¯".
    const engine::AudioClip* getClip() const;
    // A uniform clip of clipList other than the last one chosen (with one clip, that one).
    const engine::AudioClip* randomClip() const;
    // The clip after the last one chosen, wrapping around.
    const engine::AudioClip* nextCycledClip() const;

    static void declareFields(engine::Fields<SoundEffect>& f);
};

}  // namespace game

template <>
struct engine::EnumNames<game::SoundEffect::Type> {
    using E = game::SoundEffect::Type;
    static constexpr EnumName<E> names[] = {{E::effect, "effect"}, {E::music, "music"}, {E::ambience, "ambience"}};
};

template <>
struct engine::EnumNames<game::SoundEffect::Mode> {
    using E = game::SoundEffect::Mode;
    static constexpr EnumName<E> names[] = {{E::single, "single"}, {E::random, "random"}, {E::cycle, "cycle"}};
};
