#pragma once
// SoundClipLibrary: the audio clips content names. A sound asset names a clip by its file in the
// sound folder (content/sounds), without the extension: "sword_swing" is sword_swing.ogg (or
// .wav), "ui/click" is ui/click.ogg. Each file is read once, on first use, and kept for the
// services object's life, like every asset: decoded, or for a long Ogg file (music, ambience)
// only its headers, since such a clip streams from its file while it plays (AudioClip). Clips made in code can be added under their own
// names. The services object points the library at its content's sound folder.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/service_slot.h"

namespace game {

class SoundClipLibrary {
public:
    // The library the game's content uses, installed by the services object.
    static SoundClipLibrary& shared() { return sharedSlot().get(); }
    static engine::ServiceSlot<SoundClipLibrary>& sharedSlot();

    // Where named clips are read from. Clips already read stay (sources may be playing them).
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }

    // Keeps `clip` for the process under its name (replacing nothing: the first of a name stays).
    const engine::AudioClip* add(std::unique_ptr<engine::AudioClip> clip);
    // The clip named `name`, read now if needed; nullptr with `problem` set when there is no such
    // clip, the name leaves the folder, or the file does not decode.
    const engine::AudioClip* find(std::string_view name, std::string& problem);
    // The name content uses for `clip`: the one it was found under, else the clip's own name.
    std::string nameOf(const engine::AudioClip& clip) const;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<engine::AudioClip>, std::less<>> clips_;
};

}  // namespace game
