#pragma once
// MusicController: keeps one background track playing and cross-fades between tracks. Under the
// track it keeps a combat layer, silent until the boy fights: entering combat fades it in after
// half a second of game time (a skirmish that ends sooner never brings it in), leaving combat
// fades it out. At his death a death track takes over; at his revival the track comes back.
//
// The combat and death routines share one slot (`musicChangeRoutine`): each new one stops the
// last. A track switch needs no routine (its fades run by themselves), so a switch never cancels
// a pending combat fade-in.
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class AudioEffect;

class MusicController : public engine::Component {
public:
    enum class Music {
        Exploration = 0,
        Castle = 1,
        Cave = 2,
        Curious = 3,
        Muzak = 4,
        Mystery = 5,
        RealWorld = 6,
        Suspense = 7,
        BossFightBigBand = 8,
        BossFightRock = 9,
        Theme = 10,
        Wakeup = 11,
        Win = 12,
    };

    static constexpr float kCombatDelay = 0.5f;    // game seconds in combat before the layer comes in
    static constexpr float kCombatFade = 1.0f;
    static constexpr float kDeathFade = 0.1f;
    static constexpr float kArenaFade = 1.0f;

    // Settings (level data).
    Music currentMusic = Music::Exploration;  // the starting track
    bool playOnStart = true;
    bool enableCombatMusic = true;
    engine::Ref<AudioEffect> combatMusic;
    engine::Ref<AudioEffect> deathMusic;
    engine::Ref<AudioEffect> explorationMusic;
    engine::Ref<AudioEffect> castleMusic;
    engine::Ref<AudioEffect> caveMusic;
    engine::Ref<AudioEffect> curiousMusic;
    engine::Ref<AudioEffect> muzakMusic;
    engine::Ref<AudioEffect> mysteryMusic;
    engine::Ref<AudioEffect> realWorldMusic;
    engine::Ref<AudioEffect> suspenseMusic;
    engine::Ref<AudioEffect> bossFightBigBandMusic;
    engine::Ref<AudioEffect> bossFightRockMusic;
    engine::Ref<AudioEffect> themeMusic;
    engine::Ref<AudioEffect> wakeupMusic;
    engine::Ref<AudioEffect> winMusic;

    // State.
    engine::Ref<AudioEffect> currentMusicAudio;
    bool inCombat = false;
    bool isDead = false;
    engine::RoutineHandle musicChangeRoutine;

    // Fades the current track out and `music` in (starting it if it is silent). Nothing when
    // `music` is already current and playing, or is not a track.
    void switchCurrentMusic(Music music, float fadeOutDuration, float fadeInDuration);
    void setEnableCombatMusic(bool musicEnabled);
    void setInCombat(bool combat);
    void onDeath();
    void onRevive();
    // Fades the current track and the combat layer out.
    void fadeOutArena();

    // The track field for `music`; nullptr for a value that is no track.
    const engine::Ref<AudioEffect>* trackFor(Music music) const;

    void start() override;

    static void declareFields(engine::Fields<MusicController>& f);

private:
    engine::Routine fadeCombatInLater();
    void replaceRoutine();
    // The effect behind a setting; nullptr (logged) when the setting is empty.
    AudioEffect* track(const engine::Ref<AudioEffect>& setting, const char* name) const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::MusicController::Music> {
    using E = game::MusicController::Music;
    static constexpr EnumName<E> names[] = {
        {E::Exploration, "Exploration"}, {E::Castle, "Castle"},
        {E::Cave, "Cave"},               {E::Curious, "Curious"},
        {E::Muzak, "Muzak"},             {E::Mystery, "Mystery"},
        {E::RealWorld, "RealWorld"},     {E::Suspense, "Suspense"},
        {E::BossFightBigBand, "BossFightBigBand"}, {E::BossFightRock, "BossFightRock"},
        {E::Theme, "Theme"},             {E::Wakeup, "Wakeup"},
        {E::Win, "Win"}};
};
