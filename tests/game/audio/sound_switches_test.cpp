// The player's two switches: read once from the preference store, stored when changed, and
// applied to the volume of every effect at once.
#include <gtest/gtest.h>

#include "engine/platform/preferences.h"
#include "tests/game/audio/audio_fixture.h"

using game::SoundEffect;
using Type = game::SoundEffect::Type;

namespace audio_test {
namespace {

class SoundSwitchesTest : public AudioFixture {};

TEST_F(SoundSwitchesTest, ReadOnceFromTheStoreAndOnWhenMissing) {
    engine::Preferences& store = world.preferences();
    store.setInt("enable_music", 0);
    EXPECT_TRUE(SoundEffect::soundsEnabled());
    EXPECT_FALSE(SoundEffect::musicEnabled());

    // Kept for the run: later changes to the store are not read again.
    store.setInt("enable_sounds", 0);
    store.setInt("enable_music", 1);
    EXPECT_TRUE(SoundEffect::soundsEnabled());
    EXPECT_FALSE(SoundEffect::musicEnabled());

    // Setting the value already in force stores nothing.
    store.deleteAll();
    SoundEffect::setSoundsEnabled(true);
    EXPECT_FALSE(store.hasKey("enable_sounds"));
}

// Each switch governs its own types; turning it off silences their sources at once, and on
// again brings back volume × multiplier.
TEST_F(SoundSwitchesTest, EachSwitchSilencesItsTypesAtOnce) {
    SoundEffect& music = sound(Type::music, clip("tune", 10), true);
    music.playbackVolume = 0.8f;
    SoundEffect& effect = sound(Type::effect, clip("thud", 10));
    SoundEffect& ambience = sound(Type::ambience, clip("wind", 10), true);
    ambience.playbackVolume = 0.5f;
    Track tune = track("Tune", &music);
    Track thud = track("Thud", &effect);
    Track wind = track("Wind", &ambience);
    engine::GameObject* inactive = world.create("Off");
    Track later = track("Later", &music, {}, true, inactive);
    inactive->setActive(false);
    for (Track* t : {&tune, &thud, &wind}) t->effect->play();
    tune.effect->setVolumeMultiplier(0.5f);
    world.step();

    struct Expected {
        float tune, thud, wind;
    };
    auto check = [&](Expected e, const char* when) {
        EXPECT_FLOAT_EQ(tune.source->volume(), e.tune) << when;
        EXPECT_FLOAT_EQ(thud.source->volume(), e.thud) << when;
        EXPECT_FLOAT_EQ(wind.source->volume(), e.wind) << when;
    };
    check({0.4f, 0.2f, 0.5f}, "all on");

    SoundEffect::setMusicEnabled(false);
    check({0.0f, 0.2f, 0.5f}, "music off");
    EXPECT_EQ(world.preferences().getInt("enable_music", -1), 0);
    EXPECT_FLOAT_EQ(later.source->volume(), 0.0f);  // inactive effects too
    world.step();
    const engine::NullAudio::Voice* voice = world.audio().voice(world.audio().playingVoices().front());
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip, "tune");
    EXPECT_FLOAT_EQ(voice->params.volume, 0.0f);

    SoundEffect::setSoundsEnabled(false);
    check({0.0f, 0.0f, 0.0f}, "both off");
    EXPECT_EQ(world.preferences().getInt("enable_sounds", -1), 0);

    SoundEffect::setMusicEnabled(true);
    SoundEffect::setSoundsEnabled(true);
    check({0.4f, 0.2f, 0.5f}, "both on again");
    EXPECT_EQ(world.preferences().getInt("enable_music", -1), 1);

    // A sound started while its switch is off plays silently.
    SoundEffect::setSoundsEnabled(false);
    thud.effect->play();
    EXPECT_FLOAT_EQ(thud.source->volume(), 0.0f);
    EXPECT_TRUE(thud.effect->isPlaying());
}

}  // namespace
}  // namespace audio_test
