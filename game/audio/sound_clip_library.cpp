/*
 * Answers sound names from one map of owned clips: find looks there first and only then probes the
 * folder, storing what it loads, while add puts in clips made in code. A clip added under a name
 * therefore hides a file of that name. No entry is erased here, so returned pointers last as long
 * as the library.
 */
#include "game/audio/sound_clip_library.h"

#include <system_error>

#include "engine/assets/asset_database.h"
#include "engine/assets/quoted.h"

namespace game {

engine::ServiceSlot<SoundClipLibrary>& SoundClipLibrary::sharedSlot() {
    static engine::ServiceSlot<SoundClipLibrary> slot("sound clip library");
    return slot;
}

const engine::AudioClip* SoundClipLibrary::add(std::unique_ptr<engine::AudioClip> clip) {
    if (!clip) return nullptr;
    // When the name is taken, try_emplace leaves `clip` unmoved and it is destroyed on return, so
    // callers must go on with the returned pointer, not their own.
    auto [entry, added] = clips_.try_emplace(clip->name(), std::move(clip));
    return entry->second.get();
}

const engine::AudioClip* SoundClipLibrary::find(std::string_view name, std::string& problem) {
    if (auto known = clips_.find(name); known != clips_.end()) return known->second.get();
    if (!engine::isContentPath(name)) {
        problem = engine::quoteValue(name) + " is not a sound name (names stay inside the sound folder)";
        return nullptr;
    }
    if (folder_.empty()) {
        problem = "no sound named " + engine::quoteValue(name) + " (no sound folder is set)";
        return nullptr;
    }
    for (const char* extension : {".ogg", ".wav"}) {
        std::filesystem::path file = folder_ / (std::string(name) + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        engine::AudioClipLoad load = engine::loadAudioClip(file);
        // A file that exists but fails to load ends the search: a broken .ogg does not fall back
        // to the .wav. Nothing is stored, so the next find tries again.
        if (!load.ok()) {
            problem = load.error;
            return nullptr;
        }
        return clips_.emplace(std::string(name), std::move(load.clip)).first->second.get();
    }
    problem = "no sound named " + engine::quoteValue(name) + " in " + folder_.generic_string() + " (looked for .ogg and .wav)";
    return nullptr;
}

std::string SoundClipLibrary::nameOf(const engine::AudioClip& clip) const {
    for (const auto& [name, held] : clips_) {
        if (held.get() == &clip) return name;
    }
    return clip.name();
}

}  // namespace game
