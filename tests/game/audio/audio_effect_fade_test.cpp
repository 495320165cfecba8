// AudioEffectFade: the effect's multiplier, and so its source's volume, follows the fade.
#include "game/audio/audio_effect_fade.h"

#include "tests/game/audio/audio_fixture.h"

using game::SoundEffect;

namespace audio_test {
namespace {

// Fades a looping track up and down and checks that the effect's multiplier and the source's
// volume move together. The clip loops, so silence in a test comes from the fade and not from the
// tune running out. The sound is declared above the track because the track's initialiser takes
// its address.
class AudioEffectFadeTest : public AudioFixture {
protected:
    SoundEffect& tune = sound(SoundEffect::Type::music, clip("tune", 10), true);
    Track speaker = track("Speaker", &tune);
};

TEST_F(AudioEffectFadeTest, FadesFromTheCurrentMultiplierEvenly) {
    speaker.effect->play();
    speaker.effect->setVolumeMultiplier(0.2f);
    // Starts from the present 0.2, so half a second into the one-second fade gives 0.2 + 0.8 * 0.5
    // = 0.6.
    speaker.fade->fadeIn(1.0f);
    EXPECT_FLOAT_EQ(speaker.fade->fromValue, 0.2f);
    EXPECT_FLOAT_EQ(speaker.fade->toValue, 1.0f);
    world.runFor(0.5);
    EXPECT_NEAR(speaker.effect->volumeMultiplier, 0.6f, 0.02f);
    EXPECT_NEAR(speaker.source->volume(), 0.6f, 0.02f);
    world.runFor(0.6);
    EXPECT_FLOAT_EQ(speaker.effect->volumeMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(speaker.source->volume(), 1.0f);

    speaker.fade->fadeOut(2.0f);
    world.runFor(1.0);
    EXPECT_NEAR(speaker.effect->volumeMultiplier, 0.5f, 0.02f);
    world.runFor(1.1);
    EXPECT_FLOAT_EQ(speaker.effect->volumeMultiplier, 0.0f);
    EXPECT_FLOAT_EQ(speaker.source->volume(), 0.0f);
    EXPECT_TRUE(speaker.effect->isPlaying());  // a faded-out track plays on, silent
}

// The argument-less fades use the level data's duration, even after one with its own duration.
TEST_F(AudioEffectFadeTest, AuthoredDurationSurvivesExplicitOnes) {
    Track authored = track("Authored", &tune, [](game::AudioEffect& effect) {
        // The fade can be fetched here because track() adds it before calling this function.
        game::AudioEffectFade* fade = effect.gameObject().getComponent<game::AudioEffectFade>();
        fade->duration = 0.4f;
    });
    authored.effect->play();
    authored.fade->fadeOut(3.0f);
    world.runFor(0.1);
    // Begins at the given 0, although the fade it interrupts has barely left 1.
    authored.fade->fadeVolumen(0.0f, 0.8f);
    world.runFor(0.2);
    // Half of the authored 0.4 seconds gives 0.4. Had the three seconds stuck, the value would be
    // about 0.05.
    EXPECT_NEAR(authored.effect->volumeMultiplier, 0.4f, 0.03f);
    world.runFor(0.25);
    EXPECT_FLOAT_EQ(authored.effect->volumeMultiplier, 0.8f);
    EXPECT_FLOAT_EQ(authored.source->volume(), 0.8f);

    authored.fade->fadeOut();
    world.runFor(0.45);
    EXPECT_FLOAT_EQ(authored.effect->volumeMultiplier, 0.0f);
}

}  // namespace
}  // namespace audio_test
