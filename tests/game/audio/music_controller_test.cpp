// MusicController: the current track, cross-fades, the combat layer and the death track.
#include "game/audio/music_controller.h"

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

#include "tests/game/audio/audio_fixture.h"

using game::AudioEffect;
using game::MusicController;
using game::SoundEffect;
using Music = game::MusicController::Music;

namespace audio_test {
namespace {

// Steps a test world through fades and reads each track's volume multiplier to see how far a fade
// has come. The fixture gives a MusicController four tracks before the first frame; a test then
// calls the controller, lets a chosen time pass and compares the levels. Every test but the first
// begins with 2.1 s of frames, so that the two-second opening fade is over and exploration stands
// at full level. Levels in the middle of a fade get a small tolerance, since time moves in whole
// frames.
class MusicControllerTest : public AudioFixture {
protected:
    // The track and its clip share one name, which lets playsOf() look a track up among the played
    // clips.
    Track music(const std::string& name) {
        return track(name, &sound(SoundEffect::Type::music, clip(name, 8), true));
    }
    // Steps `seconds` of frames, telling `watch` after each one.
    void runWatching(double seconds, const std::function<void()>& watch) {
        // The nanosecond taken off absorbs rounding: a clock that sums up to just under the target
        // would otherwise run one frame too many.
        const double end = world.time().time + seconds - 1e-9;
        while (world.time().time < end) {
            world.step();
            watch();
        }
    }
    float level(const Track& t) const { return t.effect->volumeMultiplier; }
    // Counts from the start of the test unless the audio events are cleared, so a restart of a
    // track shows as a second play.
    size_t playsOf(const std::string& name) {
        const std::vector<std::string> clips = playedClips();
        return static_cast<size_t>(std::count(clips.begin(), clips.end(), name));
    }

    Track exploration = music("exploration");
    Track castle = music("castle");
    Track combat = music("combat");
    Track death = music("death");
    // Must stay below the four tracks: members are initialised in the order of their declaration,
    // and this initialiser reads the effects of all four.
    MusicController* controller = [this] {
        auto* made = world.create("Music")->addComponent<MusicController>();
        made->explorationMusic = exploration.effect;
        made->castleMusic = castle.effect;
        made->combatMusic = combat.effect;
        made->deathMusic = death.effect;
        return made;
    }();
};

TEST_F(MusicControllerTest, StartsTheTrackFromSilenceOverTheSilentCombatLayer) {
    world.step();
    EXPECT_TRUE(exploration.effect->isPlaying());
    EXPECT_TRUE(combat.effect->isPlaying());
    EXPECT_EQ(controller->currentMusicAudio, exploration.effect);
    EXPECT_FLOAT_EQ(level(combat), 0.0f);
    // Both loops start in the same frame, so a layer on the same beat stays in step.
    EXPECT_THAT(playedClips(), testing::UnorderedElementsAre("exploration", "combat"));
    // One second into the two-second opening fade gives 0.5; the next 1.05 s carry it past the
    // end, where the level must be exactly 1.
    world.runFor(1.0);
    EXPECT_NEAR(level(exploration), 0.5f, 0.02f);
    world.runFor(1.05);
    EXPECT_FLOAT_EQ(level(exploration), 1.0f);
    EXPECT_FLOAT_EQ(level(combat), 0.0f);
    EXPECT_FALSE(castle.effect->isPlaying());
    EXPECT_FLOAT_EQ(combat.source->volume(), 0.0f);
}

TEST_F(MusicControllerTest, SwitchesCrossFadeOverTheirDurationsAndSkipTheCurrentTrack) {
    world.runFor(2.1);
    world.audio().clearEvents();

    // Neither asking for the current track nor passing a value outside the enum may start a fade
    // or touch the audio. The events were cleared just above, so an empty list covers these two
    // calls alone.
    controller->switchCurrentMusic(Music::Exploration, 1, 2);
    controller->switchCurrentMusic(static_cast<Music>(42), 1, 2);
    world.step();
    EXPECT_FALSE(exploration.fade->isAnimating());
    EXPECT_TRUE(world.audio().events().empty());
    EXPECT_EQ(controller->currentMusic, Music::Exploration);

    // The old track fades out over 1 s and the new one comes in over 2 s, both from the moment of
    // the call. After 0.5 s they stand at 1 - 0.5/1 = 0.5 and 0.5/2 = 0.25.
    controller->switchCurrentMusic(Music::Castle, 1, 2);
    EXPECT_EQ(controller->currentMusic, Music::Castle);
    EXPECT_EQ(controller->currentMusicAudio, castle.effect);
    EXPECT_TRUE(castle.effect->isPlaying());
    world.runFor(0.5);
    EXPECT_NEAR(level(exploration), 0.5f, 0.02f);
    EXPECT_NEAR(level(castle), 0.25f, 0.02f);
    // The checks close in on both ends: at 0.95 s the old track is still heard and at 1.05 s it is
    // silent; at 1.85 s the new one is still rising and at 2.05 s it is full.
    world.runFor(0.45);
    EXPECT_GT(level(exploration), 0.0f);
    world.runFor(0.1);
    EXPECT_FLOAT_EQ(level(exploration), 0.0f);
    EXPECT_TRUE(exploration.effect->isPlaying());  // silent, ready to come back
    world.runFor(0.8);
    EXPECT_LT(level(castle), 1.0f);
    world.runFor(0.2);
    EXPECT_FLOAT_EQ(level(castle), 1.0f);
}

TEST_F(MusicControllerTest, CombatLayerComesInAfterItsDelayAndGoesAgain) {
    world.runFor(2.1);
    controller->setInCombat(true);
    EXPECT_TRUE(controller->inCombat);
    // The layer waits half a second before its fade. Checking after each frame catches even a
    // brief rise, which a single look at the end would miss.
    runWatching(0.49, [&] { EXPECT_EQ(level(combat), 0.0f) << "at " << world.time().time; });
    world.runFor(0.51);  // half way through its one-second fade
    EXPECT_NEAR(level(combat), 0.5f, 0.03f);
    world.runFor(0.55);
    EXPECT_FLOAT_EQ(level(combat), 1.0f);
    EXPECT_FLOAT_EQ(level(exploration), 1.0f);

    controller->setInCombat(false);
    // Leaving combat has no delay: half a second after the call the one-second fade out is already
    // half done.
    world.runFor(0.5);
    EXPECT_NEAR(level(combat), 0.5f, 0.03f);
    world.runFor(0.55);
    EXPECT_FLOAT_EQ(level(combat), 0.0f);
}

TEST_F(MusicControllerTest, CombatLayerNeverComesInForAShortFightOrWhenSwitchedOff) {
    world.runFor(2.1);
    float loudest = 0;
    auto watch = [&] { loudest = std::max(loudest, level(combat)); };
    controller->setInCombat(true);
    // 0.3 s is shorter than the half-second delay, so the fight ends while the fade-in is still
    // waiting. The three seconds after it would reveal a fade-in that was not cancelled.
    runWatching(0.3, watch);
    controller->setInCombat(false);
    runWatching(3.0, watch);
    EXPECT_EQ(loudest, 0.0f);

    controller->setEnableCombatMusic(false);
    controller->setInCombat(true);
    // The peak is carried over from the first half, so this last check covers both cases.
    runWatching(3.0, watch);
    EXPECT_EQ(loudest, 0.0f);
}

// A track switch needs no routine, so it does not cancel a combat fade-in that is waiting.
TEST_F(MusicControllerTest, SwitchingTracksKeepsAPendingCombatFadeIn) {
    world.runFor(2.1);
    controller->setInCombat(true);
    world.runFor(0.2);
    controller->switchCurrentMusic(Music::Castle, 1, 2);
    // 0.2 + 1.5 = 1.7 s since combat began, more than the 0.5 s delay and 1 s fade together. A
    // cancelled fade-in would leave the layer at 0.
    world.runFor(1.5);
    EXPECT_FLOAT_EQ(level(combat), 1.0f);
}

TEST_F(MusicControllerTest, DeathTrackOnceUntilRevivedAndCombatAgainAfterwards) {
    world.runFor(2.1);
    controller->setInCombat(true);
    world.runFor(1.6);
    ASSERT_FLOAT_EQ(level(combat), 1.0f);

    // The death freezes the world; the fades run on the real clock all the same.
    engine::setTimeScale(0);
    // The second call must change nothing: the play count below stays at one.
    controller->onDeath();
    controller->onDeath();
    EXPECT_TRUE(controller->isDead);
    world.runFor(0.15);
    EXPECT_FLOAT_EQ(level(exploration), 0.0f);
    EXPECT_FLOAT_EQ(level(combat), 0.0f);
    EXPECT_FLOAT_EQ(level(death), 1.0f);
    EXPECT_TRUE(death.effect->isPlaying());
    EXPECT_EQ(playsOf("death"), 1u);

    // Ignored while dead.
    controller->setInCombat(true);
    EXPECT_FALSE(controller->inCombat);
    // Longer than delay and fade together, so a fade-in wrongly started by the ignored call would
    // be heard by now.
    world.runFor(2.0);
    EXPECT_FLOAT_EQ(level(combat), 0.0f);

    controller->onRevive();
    engine::setTimeScale(1);
    EXPECT_FALSE(controller->isDead);
    world.runFor(0.15);
    EXPECT_FLOAT_EQ(level(exploration), 1.0f);
    EXPECT_FLOAT_EQ(level(death), 0.0f);

    // Death ended the fight: the next one brings the layer back.
    controller->setInCombat(true);
    world.runFor(1.6);
    EXPECT_FLOAT_EQ(level(combat), 1.0f);

    // A second death restarts the death track.
    controller->onDeath();
    // The count covers the whole test: one play from the first death and one from this.
    world.step();
    EXPECT_EQ(playsOf("death"), 2u);
}

TEST_F(MusicControllerTest, ArenaFadeSilencesTrackAndLayer) {
    world.runFor(2.1);
    controller->setInCombat(true);
    world.runFor(1.6);
    controller->fadeOutArena();
    // Track and layer both start from 1 and fade over the same second, so they meet at 0.5 here.
    world.runFor(0.5);
    EXPECT_NEAR(level(exploration), 0.5f, 0.03f);
    EXPECT_NEAR(level(combat), 0.5f, 0.03f);
    world.runFor(0.55);
    EXPECT_FLOAT_EQ(level(exploration), 0.0f);
    EXPECT_FLOAT_EQ(level(combat), 0.0f);
}

TEST_F(MusicControllerTest, AMissingTrackIsLoggedAndChangesNothing) {
    world.runFor(2.1);
    // The fixture sets no cave track. The controller has to notice this before it fades out the
    // old track or changes currentMusic.
    controller->switchCurrentMusic(Music::Cave, 1, 2);
    EXPECT_TRUE(world.log().containsPrefix("'caveMusic' is not set"));
    EXPECT_EQ(controller->currentMusic, Music::Exploration);
    // Runs past the one-second fade out that was asked for, so that a fade begun in spite of the
    // missing track would show.
    world.runFor(1.1);
    EXPECT_FLOAT_EQ(level(exploration), 1.0f);
}

}  // namespace
}  // namespace audio_test
