// AudioEffect: how it plays a sound on its source, its triggers and its life cycle.
#include "game/audio/audio_effect.h"

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/assets/type_registry.h"
#include "game/audio/audio_types.h"
#include "tests/game/audio/audio_fixture.h"

using game::AudioEffect;
using game::SoundEffect;
using Type = game::SoundEffect::Type;

namespace audio_test {
namespace {

// An animation with nothing to pose: only its timing and its reports matter here.
class Blink : public game::AnimationBehaviour {
protected:
    void onAnimationDone() override {}
    void onAnimationProgress(float) override {}
};

// Most tests build tracks from these two sounds, let the world step, and then read what reached
// the null audio device. The thud is a short one-shot that ends within a test, while the tune
// loops and has to be stopped.
class AudioEffectTest : public AudioFixture {
protected:
    SoundEffect& thud = sound(Type::effect, clip("thud", 0.1));
    SoundEffect& tune = sound(Type::music, clip("tune", 5), true);
};

TEST_F(AudioEffectTest, PlaysTheSoundsClipVolumePitchAndLoop) {
    tune.playbackVolume = 0.6f;
    tune.randomizePitch = 0.2f;
    Track speaker = track("Speaker", &tune);
    // Volume is the product of both settings: 0.6 * 0.5 = 0.3.
    speaker.effect->volumeMultiplier = 0.5f;
    speaker.effect->play();
    EXPECT_TRUE(speaker.effect->isPlaying());
    world.step();

    const auto plays = world.audio().events(EventType::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "tune");
    EXPECT_FLOAT_EQ(plays[0].params.volume, 0.3f);
    EXPECT_TRUE(plays[0].params.loop);
    EXPECT_NE(plays[0].params.pitch, 1.0f);
    // A randomizePitch of 0.2 spreads the pitch over 1 - 0.2 to 1 + 0.2.
    EXPECT_GE(plays[0].params.pitch, 0.8f);
    EXPECT_LE(plays[0].params.pitch, 1.2f);

    // Lies outside the random range, so a match can only come from the override.
    speaker.effect->overridePitch = 1.5f;
    speaker.effect->play();
    EXPECT_FLOAT_EQ(speaker.source->pitch(), 1.5f);
    speaker.effect->setPlaying(false);
    EXPECT_FALSE(speaker.effect->isPlaying());
    speaker.effect->setPlaying(true);
    EXPECT_TRUE(speaker.effect->isPlaying());
}

TEST_F(AudioEffectTest, PlaysNothingWithoutASoundOrOnAnInactiveObject) {
    Track silent = track("Silent", nullptr);
    silent.effect->play();
    Track hidden = track("Hidden", &thud);
    hidden.object->setActive(false);
    hidden.effect->play();
    world.step();
    EXPECT_TRUE(playedClips().empty());
    EXPECT_FALSE(hidden.effect->isPlaying());
}

// Once quiet it stops its per-frame work; a one-shot with destroyOnCompletion goes with its object.
TEST_F(AudioEffectTest, DisablesItselfWhenQuietAndDestroysWhenAsked) {
    Track idle = track("Idle", &thud);
    Track oneShot = track("OneShot", &thud, [](AudioEffect& e) { e.destroyOnCompletion = true; });
    // Turns false once the object is destroyed, whereas the plain pointer in the track would be
    // left dangling.
    engine::Ref<engine::GameObject> oneShotObject(oneShot.object);
    oneShot.effect->play();
    // Two steps are enough for the idle effect to switch itself off, but not for the 0.1 second
    // clip to end.
    world.step(2);
    EXPECT_FALSE(idle.effect->enabled());
    EXPECT_TRUE(oneShot.effect->enabled());
    EXPECT_TRUE(oneShotObject);

    world.runFor(0.2);
    EXPECT_FALSE(oneShotObject);
    EXPECT_TRUE(idle.object->alive());

    idle.effect->play();  // playing enables it again
    EXPECT_TRUE(idle.effect->enabled());
}

TEST_F(AudioEffectTest, PlaysOnStartAndOnEveryEnableOnce) {
    Track onStart = track("OnStart", &thud, [](AudioEffect& e) { e.playOnStart = true; });
    Track onEnable = track("OnEnable", &tune, [](AudioEffect& e) { e.playOnEnable = true; });
    world.step();
    EXPECT_THAT(playedClips(), testing::UnorderedElementsAre("tune", "thud"));
    EXPECT_TRUE(onStart.effect->isPlaying());

    world.audio().clearEvents();
    onEnable.object->setActive(false);
    // Switching off and on within one frame must still count as a new enable.
    onEnable.object->setActive(true);
    world.step();
    // The thud is missing because playOnStart does not fire a second time.
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"tune"}));

    // Kept enabled while silent; play() on the disabled component enables it and plays once.
    onEnable.effect->stop();
    world.step(2);
    EXPECT_TRUE(onEnable.effect->enabled());
    // With playOnEnable set, enabling could play the sound by itself and play() could then play it
    // again.
    onEnable.effect->setEnabled(false);
    world.audio().clearEvents();
    tune.mode = SoundEffect::Mode::cycle;
    tune.clipList = {clip("a"), clip("b"), clip("c")};
    onEnable.effect->play();
    world.step();
    // The first pick of a fresh cycle is the second clip, so the index moves on before it is used.
    // A double play would add another name here.
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"b"}));
}

TEST_F(AudioEffectTest, MissingFadeIsLoggedWithTheObjectsName) {
    Track bare = track("Bell", &thud, {}, false);
    EXPECT_EQ(bare.effect->fadeEffect(), nullptr);
    EXPECT_TRUE(world.log().contains("Audio `Bell` doesn't have a fade effect attached"));
    Track faded = track("Horn", &thud);
    EXPECT_EQ(faded.effect->fadeEffect(), faded.fade);
}

TEST_F(AudioEffectTest, CopiesPlayAnotherSoundAndOutliveTheirOwner) {
    game::registerAudioTypes(engine::TypeRegistry::global());
    engine::GameObject* owner = world.create("Owner");
    Track voice = track("Voice", &tune, {}, true, owner);
    // Without a sound to play, no copy is handed back.
    EXPECT_EQ(voice.effect->templateInstantiateAndPlay(nullptr, true), nullptr);

    // The copy gets the thud while the original keeps its tune and stays silent.
    AudioEffect* copy = voice.effect->templateInstantiateAndPlay(&thud, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, voice.effect);
    EXPECT_EQ(copy->gameObject().name(), "Voice(Clone)");
    EXPECT_EQ(copy->sound, &thud);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FALSE(voice.effect->isPlaying());
    EXPECT_EQ(voice.effect->sound, &tune);

    // Moves the object to the top level, so it no longer goes when its owner does, and marks it to
    // be destroyed once it has played.
    voice.effect->detachFromObject();
    EXPECT_EQ(voice.object->transform().parent(), nullptr);
    EXPECT_TRUE(voice.effect->destroyOnCompletion);

    engine::Ref<engine::GameObject> copyObject(&copy->gameObject());
    // Well past the 0.1 second thud, so the copy has had time to finish.
    world.runFor(0.3);
    EXPECT_FALSE(copyObject);  // the one-shot copy went once it had played
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"thud"}));
}

TEST_F(AudioEffectTest, PlaysWhenItsParticlesStartAndComplainsWithoutThem) {
    engine::Engine& running = world.engine();
    // track() opens a batch of its own inside this one. The outer batch holds back waking until
    // the particle system is there for the effect to find.
    running.beginActivationBatch();
    Track sparks = track("Sparks", &thud, [](AudioEffect& e) { e.playOnParticles = true; });
    auto* particles = sparks.object->addComponent<engine::ParticleSystem>();
    // Otherwise the particles would start by themselves and set off the sound before the test
    // does.
    particles->setPlayOnAwake(false);
    running.endActivationBatch();
    Track lonely = track("Lonely", &thud, [](AudioEffect& e) { e.playOnParticles = true; });

    world.step(3);
    EXPECT_TRUE(playedClips().empty());
    const std::string complaint = "Dorvik for fanden der er ikke noget particle system på Lonely";
    size_t complaints = 0;
    // Each matching message adds one, as the comparison yields true or false.
    for (const auto& message : world.log().messages()) complaints += message.text.find(complaint) != std::string::npos;
    EXPECT_EQ(complaints, 3u);  // every frame
    EXPECT_TRUE(lonely.effect->enabled());

    particles->play();
    world.step(2);
    // Two steps with the particles running give one play, so it is the start that counts and not
    // the running state.
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"thud"}));
    EXPECT_TRUE(sparks.effect->enabled());  // keeps watching while silent
}

TEST_F(AudioEffectTest, PlaysWhenItsButtonIsClicked) {
    engine::Engine& running = world.engine();
    // As with the particles, the button has to be in place before the effect wakes.
    running.beginActivationBatch();
    Track button = track("Button", &thud, [](AudioEffect& e) { e.playOnButton = true; });
    auto* clickable = button.object->addComponent<engine::Button>();
    running.endActivationBatch();
    world.step();
    EXPECT_TRUE(playedClips().empty());
    EXPECT_TRUE(clickable->click());
    world.step();
    EXPECT_EQ(playedClips(), (std::vector<std::string>{"thud"}));
}

// Each listed animation plays the effect at the chosen ends and directions, once per report.
TEST_F(AudioEffectTest, PlaysAtTheListedAnimationEvents) {
    engine::GameObject* door = world.create("Door");
    auto* open = door->addComponent<Blink>();
    open->duration = 0.1f;
    // Capturing by reference is fine, since track() calls this function before it returns.
    Track creak = track("Creak", &thud, [&](AudioEffect& e) {
        AudioEffect::AnimationEvent atStart;
        atStart.animation = open;
        atStart.onStart = true;
        AudioEffect::AnimationEvent atBackEnd;
        atBackEnd.animation = open;
        atBackEnd.onEndReverse = true;
        // The same animation is listed twice, each entry with a single flag set, so the entries
        // have to be judged separately.
        e.playOnAnimations = {atStart, atBackEnd};
    });
    // Counts afresh on each call, and the events are not cleared, so the numbers below are running
    // totals.
    auto plays = [&] { return world.audio().events(EventType::Play).size(); };
    world.step();
    EXPECT_FALSE(creak.effect->isPlaying());

    open->beginAnimation();
    world.step();
    EXPECT_EQ(plays(), 1u);
    // Twice the animation's 0.1 seconds, so its end is certain to have been reported.
    world.runFor(0.2);  // the forward end is not listed
    EXPECT_EQ(plays(), 1u);

    open->beginAnimationBack();  // nor the backward start
    world.step();
    EXPECT_EQ(plays(), 1u);
    world.runFor(0.2);
    // The backward end is listed, which brings the total to two.
    EXPECT_EQ(plays(), 2u);
}

}  // namespace
}  // namespace audio_test
