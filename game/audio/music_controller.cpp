/*
 * Decides which AudioEffect is heard and leaves the volume changes to fades that run on their own.
 * switchCurrentMusic records its choice in currentMusicAudio, and the death, revival and arena
 * handlers act on whatever that refers to. inCombat and isDead filter out repeated combat and
 * death calls, while musicChangeRoutine holds the one delayed step, the entry of the combat layer.
 * Music values become fields through kTracks, so its order must match the enum.
 */
#include "game/audio/music_controller.h"

#include <iterator>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/audio/audio_effect.h"
#include "game/audio/track_fades.h"
#include "game/foundation/required_reference.h"
#include "game/foundation/wait.h"

namespace game {

void MusicController::declareFields(engine::Fields<MusicController>& f) {
    f.field("currentMusic", &MusicController::currentMusic)
        .field("playOnStart", &MusicController::playOnStart)
        .field("enableCombatMusic", &MusicController::enableCombatMusic)
        .field("combatMusic", &MusicController::combatMusic)
        .required("deathMusic", &MusicController::deathMusic)
        .field("explorationMusic", &MusicController::explorationMusic)
        .field("castleMusic", &MusicController::castleMusic)
        .field("caveMusic", &MusicController::caveMusic)
        .field("curiousMusic", &MusicController::curiousMusic)
        .field("muzakMusic", &MusicController::muzakMusic)
        .field("mysteryMusic", &MusicController::mysteryMusic)
        .field("realWorldMusic", &MusicController::realWorldMusic)
        .field("suspenseMusic", &MusicController::suspenseMusic)
        .field("bossFightBigBandMusic", &MusicController::bossFightBigBandMusic)
        .field("bossFightRockMusic", &MusicController::bossFightRockMusic)
        .field("themeMusic", &MusicController::themeMusic)
        .field("wakeupMusic", &MusicController::wakeupMusic)
        .field("winMusic", &MusicController::winMusic);
    f.operation("setEnableCombatMusic", &MusicController::setEnableCombatMusic)
        .operation("setInCombat", &MusicController::setInCombat)
        .operation("onDeath", &MusicController::onDeath)
        .operation("onRevive", &MusicController::onRevive)
        .operation("fadeOutArena", &MusicController::fadeOutArena);
}

namespace {

// A pointer to member rather than to an effect, so one constant table serves every controller. The
// name goes into the error logged when the field is empty.
struct TrackSetting {
    engine::Ref<AudioEffect> MusicController::*field;
    const char* name;
};

// The track field of each Music value, by value.
constexpr TrackSetting kTracks[] = {
    {&MusicController::explorationMusic, "explorationMusic"},
    {&MusicController::castleMusic, "castleMusic"},
    {&MusicController::caveMusic, "caveMusic"},
    {&MusicController::curiousMusic, "curiousMusic"},
    {&MusicController::muzakMusic, "muzakMusic"},
    {&MusicController::mysteryMusic, "mysteryMusic"},
    {&MusicController::realWorldMusic, "realWorldMusic"},
    {&MusicController::suspenseMusic, "suspenseMusic"},
    {&MusicController::bossFightBigBandMusic, "bossFightBigBandMusic"},
    {&MusicController::bossFightRockMusic, "bossFightRockMusic"},
    {&MusicController::themeMusic, "themeMusic"},
    {&MusicController::wakeupMusic, "wakeupMusic"},
    {&MusicController::winMusic, "winMusic"},
};

const TrackSetting* settingFor(MusicController::Music music) {
    // A negative value wraps to a huge size_t, so one comparison rejects both ends: Win (12) is
    // the last of 13 entries, and 13 gives nullptr.
    const auto index = static_cast<size_t>(music);
    return index < std::size(kTracks) ? &kTracks[index] : nullptr;
}

}  // namespace

// A non-null result may still be an empty reference: nullptr means the value is no track, not that
// the level left the track unassigned.
const engine::Ref<AudioEffect>* MusicController::trackFor(Music music) const {
    const TrackSetting* setting = settingFor(music);
    return setting ? &(this->*setting->field) : nullptr;
}

// MissingReference is built only for its message and not thrown, so the caller carries on without
// that track.
AudioEffect* MusicController::track(const engine::Ref<AudioEffect>& setting, const char* name) const {
    AudioEffect* effect = setting.get();
    if (!effect) engine::log::error(MissingReference(name).what(), &gameObject());
    return effect;
}

void MusicController::start() {
    // The combat layer runs silently under the track and is faded in and out. Started together
    // with the first track, a layer written to the same beat stays in step with it.
    AudioEffect* combat = combatMusic.get();
    // Comes before the playOnStart check, so the layer is muted even when this controller starts
    // nothing itself.
    if (combat) combat->setVolumeMultiplier(0);
    if (!playOnStart) return;
    if (combat && !combat->isPlaying()) combat->play();
    switchCurrentMusic(currentMusic, 1, 2);
}

void MusicController::switchCurrentMusic(Music music, float fadeOutDuration, float fadeInDuration) {
    const TrackSetting* setting = settingFor(music);
    if (!setting) return;
    AudioEffect* current = currentMusicAudio.get();
    // The enum alone cannot decide this: at start currentMusic already names the wanted track
    // although nothing plays yet.
    if (music == currentMusic && current && current->isPlaying()) return;
    AudioEffect* next = track(this->*setting->field, setting->name);
    // Leaves before any fade begins, so an unassigned track keeps the old music and currentMusic
    // as they were.
    if (!next) return;
    // Both fades begin now and run by themselves: nothing waits, so nothing can be cut short.
    if (current && current != next) fadeTrackOut(*current, fadeOutDuration);
    // If two Music values share one effect, next equals current and only this fade runs, so two
    // fades never compete for one multiplier.
    fadeTrackIn(*next, fadeInDuration);
    currentMusic = music;
    currentMusicAudio = next;
}

// The flag is read when setInCombat handles a change, so flipping it in mid-fight neither starts
// nor mutes the layer.
void MusicController::setEnableCombatMusic(bool musicEnabled) { enableCombatMusic = musicEnabled; }

void MusicController::replaceRoutine() {
    stopRoutine(musicChangeRoutine);
    musicChangeRoutine = {};
}

void MusicController::setInCombat(bool combat) {
    if (isDead || combat == inCombat) return;
    inCombat = combat;
    // Must come before the branch: when a fight ends after 0.3 s, the routine is still in its 0.5
    // s wait and would otherwise bring the layer in afterwards.
    replaceRoutine();
    if (combat && enableCombatMusic) {
        musicChangeRoutine = startRoutine(fadeCombatInLater());
    } else if (AudioEffect* layer = track(combatMusic, "combatMusic")) {
        // Also reached on entering combat while combat music is disabled.
        fadeTrackOut(*layer, kCombatFade);
    }
}

engine::Routine MusicController::fadeCombatInLater() {
    // Only during this wait can stopping the routine prevent the fade-in; a fade already begun
    // runs on.
    co_await Wait::seconds(kCombatDelay);
    if (AudioEffect* layer = track(combatMusic, "combatMusic")) fadeTrackIn(*layer, kCombatFade);
}

void MusicController::onDeath() {
    if (isDead) return;
    // While this is set, setInCombat returns early, so no combat fade-in can be scheduled over the
    // death track.
    isDead = true;
    // Out of combat from here on: after the revival the next fight counts as a change again.
    inCombat = false;
    replaceRoutine();
    if (AudioEffect* current = currentMusicAudio.get()) fadeTrackOut(*current, kDeathFade);
    // Read with get() rather than track(): a missing combat layer passes silently here, while a
    // missing death track is logged.
    if (AudioEffect* layer = combatMusic.get()) fadeTrackOut(*layer, kDeathFade);
    if (AudioEffect* death = track(deathMusic, "deathMusic")) fadeTrackIn(*death, kDeathFade, true);
}

void MusicController::onRevive() {
    replaceRoutine();
    // Only the track returns. The combat layer waits for the next setInCombat(true).
    if (AudioEffect* current = currentMusicAudio.get()) fadeTrackIn(*current, kDeathFade);
    if (AudioEffect* death = deathMusic.get()) fadeTrackOut(*death, kDeathFade);
    isDead = false;
}

void MusicController::fadeOutArena() {
    if (AudioEffect* current = currentMusicAudio.get()) fadeTrackOut(*current, kArenaFade);
    if (AudioEffect* layer = combatMusic.get()) fadeTrackOut(*layer, kArenaFade);
}

}  // namespace game
