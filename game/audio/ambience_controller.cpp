/*
 * Holds a set of ambient loops and cross-fades between them, with one table linking each Ambience
 * value to its field and content name. start() silences the loops and may begin the first;
 * switchAmbience() then does the fades and records the new current loop.
 */
#include "game/audio/ambience_controller.h"

#include <iterator>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/audio/audio_effect.h"
#include "game/audio/track_fades.h"
#include "game/foundation/required_reference.h"

namespace game {
namespace {

struct AmbienceSetting {
    engine::Ref<AudioEffect> AmbienceController::*field;
    const char* name;
};

// The field of each Ambience value, by value.
constexpr AmbienceSetting kAmbiences[] = {
    {&AmbienceController::forestAmbience, "forestAmbience"}, {&AmbienceController::nightAmbience, "nightAmbience"},
    {&AmbienceController::castleAmbience, "castleAmbience"}, {&AmbienceController::caveAmbience, "caveAmbience"},
    {&AmbienceController::rainAmbience, "rainAmbience"},     {&AmbienceController::windAmbience, "windAmbience"},
};

// The value is the table index, so Rain (4) gives the fifth row and rows must follow the enum's
// order. A negative value turns into a huge size_t, so the one comparison rejects it too.
const AmbienceSetting* settingFor(AmbienceController::Ambience ambience) {
    const auto index = static_cast<size_t>(ambience);
    return index < std::size(kAmbiences) ? &kAmbiences[index] : nullptr;
}

}  // namespace

void AmbienceController::declareFields(engine::Fields<AmbienceController>& f) {
    f.field("currentAmbience", &AmbienceController::currentAmbience).field("playOnStart", &AmbienceController::playOnStart);
    for (const AmbienceSetting& setting : kAmbiences) f.field(setting.name, setting.field);
}

const engine::Ref<AudioEffect>* AmbienceController::ambienceFor(Ambience ambience) const {
    const AmbienceSetting* setting = settingFor(ambience);
    return setting ? &(this->*setting->field) : nullptr;
}

void AmbienceController::start() {
    for (const AmbienceSetting& setting : kAmbiences) {
        AudioEffect* loop = (this->*setting.field).get();
        // A loop that carried on from the last scene keeps its volume: silencing it here would
        // put a dip into a seamless transition.
        if (loop && !loop->continuesFromLastScene()) loop->setVolumeMultiplier(0);
    }
    // currentAmbienceAudio is not read from content, so unless a switch came earlier it is empty
    // here and the already-playing check lets this call through.
    if (playOnStart) switchAmbience(currentAmbience, 1);
}

void AmbienceController::switchAmbience(Ambience ambience, float fadeDuration) {
    const AmbienceSetting* setting = settingFor(ambience);
    if (!setting) return;
    AudioEffect* current = currentAmbienceAudio.get();
    if (ambience == currentAmbience && current && current->isPlaying()) return;
    AudioEffect* next = (this->*setting->field).get();
    // Checked before any fade, so a missing loop leaves the current one playing and still current.
    if (!next) {
        engine::log::error(MissingReference(setting->name).what(), &gameObject());
        return;
    }
    // Two ambiences may share one AudioEffect; it must not be faded out just as it is faded in.
    if (current && current != next) fadeTrackOut(*current, fadeDuration);
    fadeTrackIn(*next, fadeDuration);
    currentAmbience = ambience;
    currentAmbienceAudio = next;
}

}  // namespace game
