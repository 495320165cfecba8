/*
 * Runs audio sources in a small test world and compares what they report with what the null
 * backend recorded. Calls such as play() and stop() change the source's own state at once, while
 * the device hears of them when the world next steps. So a test asks the source right after a
 * call, but steps before it looks at the backend's events or voices. Clips are silent, since just
 * their length matters here. The last test builds its own engine to watch an audio system come and
 * go.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/null/null_audio.h"
#include "tests/support/test_world.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::NullAudio;
using engine::Vector3;
using EventType = engine::NullAudio::EventType;
using testing_support::TestWorld;

namespace {

// Time margins are written in frames because a sound starts, and its end is noticed, on a step and
// not between steps.
constexpr double kFrame = TestWorld::kFrameTime;

// The test world's engine has an audio system on the null backend.
class AudioSourceTest : public testing::Test {
protected:
    // clip may be null, as in NoClipNoSound. The source gets a bare pointer, and the test keeps
    // the clip. The name matters where a log message is checked for it.
    AudioSource* makeSource(const AudioClip* clip, const std::string& name = "Speaker") {
        auto* source = world_.create(name)->addComponent<AudioSource>();
        source->setClip(clip);
        return source;
    }
    // The single voice playing now.
    const NullAudio::Voice& playingVoice() {
        // EXPECT_EQ does not leave the function on failure, so a reference must be returned even
        // when nothing plays. The static empty voice serves for that, as it outlives the call.
        // With several voices the check fails and the first one is returned.
        std::vector<engine::VoiceId> playing = backend_.playingVoices();
        EXPECT_EQ(playing.size(), 1u);
        static const NullAudio::Voice none;
        return playing.empty() ? none : *backend_.voice(playing.front());
    }

    TestWorld world_;
    // Bound to the world's own backend, so world_ has to be declared, and thereby constructed,
    // before it.
    NullAudio& backend_ = world_.audio();
    std::unique_ptr<AudioClip> halfSecond_ = AudioClip::silent("half", 0.5);
    std::unique_ptr<AudioClip> quarter_ = AudioClip::silent("quarter", 0.25);
};

TEST_F(AudioSourceTest, PlaysFromTheCallUntilTheClipHasRun) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    EXPECT_TRUE(source->isPlaying());  // at once, before the device has heard of it
    EXPECT_TRUE(backend_.events().empty());

    world_.step();
    ASSERT_EQ(backend_.events(EventType::Play).size(), 1u);
    EXPECT_EQ(backend_.events(EventType::Play)[0].clip, "half");
    EXPECT_EQ(backend_.events(EventType::Play)[0].position, 0.0);

    // The step above started the clip at 0 and added nothing to its position, so time() equals the
    // length of this run alone. Two frames of the clip are left, and the next run uses them up.
    world_.runFor(0.5 - 2 * kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5 - 2 * kFrame, 1e-4);

    world_.runFor(2 * kFrame);
    EXPECT_FALSE(source->isPlaying());
    // A finished source goes back to the start, so time() reads 0 and not the clip's 0.5 s.
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(backend_.events(EventType::Finish).size(), 1u);
    EXPECT_EQ(world_.audioSystem().voiceCount(), 0u);  // the device's voice is released
}

TEST_F(AudioSourceTest, SoundRunsOnTheRealClockWhileTheGameIsFrozen) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.engine().setTimeScale(0);
    // The extra frame is the one the sound starts in. With a time scale of 0 the game clock stays
    // at 0.0 throughout, so a source that ran on game time would still be playing.
    world_.runFor(0.5 + kFrame);
    EXPECT_EQ(world_.time().time, 0.0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingPlaysOnUntilLoopIsCleared) {
    AudioSource* source = makeSource(quarter_.get());
    source->setLoop(true);
    source->play();
    // 1.1 s is more than four passes of the 0.25 s clip. The position must wrap into 0 to 0.25
    // instead of adding up, and no pass may count as a Finish.
    world_.runFor(1.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(playingVoice().params.loop);
    EXPECT_GE(source->time(), 0.0);
    EXPECT_LT(source->time(), 0.25);
    EXPECT_TRUE(backend_.events(EventType::Finish).empty());

    source->setLoop(false);
    // Wherever the loop stands now, at most one clip length is left, so 0.25 s and a frame reach
    // the end.
    world_.runFor(0.25 + kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainStartsOver) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.runFor(0.3);
    source->play();
    world_.step();
    // Without a restart the position would be about 0.3 s here.
    EXPECT_LT(source->time(), 2 * kFrame);
    world_.runFor(0.4);
    EXPECT_TRUE(source->isPlaying());  // 0.7 s after the first play, 0.4 s after the second
    EXPECT_EQ(backend_.events(EventType::Play).size(), 2u);
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndReleasesTheVoice) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.step(5);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    // The source is already silent by its own account; this step carries the Stop to the device
    // and frees the voice.
    world_.step();
    EXPECT_EQ(backend_.events(EventType::Stop).size(), 1u);
    EXPECT_TRUE(backend_.playingVoices().empty());
    EXPECT_EQ(world_.audioSystem().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayThenStopInOneFrameNeverReachesTheDevice) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    // No step runs between the two calls, so the request is gone before the audio system could
    // pass it on.
    source->stop();
    world_.step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend_.events(EventType::Play).empty());
}

struct ParamCase {
    const char* name;
    float volume, pitch;
    bool loop, mute;
    // The volume the device should get once clamping and mute are applied: 1.7 arrives as 1, and a
    // muted 0.8 as 0.
    float expectedVolume;
};

// Uses WithParamInterface, not TestWithParam, because the fixture already derives from
// testing::Test and TestWithParam would bring in a second one.
class SourceParams : public AudioSourceTest, public testing::WithParamInterface<ParamCase> {};

TEST_P(SourceParams, ReachTheDeviceWhenPlayed) {
    const ParamCase& c = GetParam();
    AudioSource* source = makeSource(halfSecond_.get());
    source->setVolume(c.volume);
    source->setPitch(c.pitch);
    source->setLoop(c.loop);
    source->setMute(c.mute);
    source->play();
    world_.step();
    ASSERT_EQ(backend_.events(EventType::Play).size(), 1u);
    const engine::VoiceParams params = backend_.events(EventType::Play)[0].params;
    EXPECT_FLOAT_EQ(params.volume, c.expectedVolume);
    // The device never gets a pitch below 0: -2 arrives as 0.
    EXPECT_FLOAT_EQ(params.pitch, std::max(c.pitch, 0.0f));
    EXPECT_EQ(params.loop, c.loop);
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceParams,
                         testing::Values(ParamCase{"Defaults", 1, 1, false, false, 1},
                                         ParamCase{"Quiet", 0.3f, 1.5f, true, false, 0.3f},
                                         ParamCase{"Muted", 0.8f, 0.5f, false, true, 0},
                                         ParamCase{"ClampedVolume", 1.7f, 1, false, false, 1},
                                         ParamCase{"NegativePitch", 0.5f, -2, false, false, 0.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AudioSourceTest, ChangesWhilePlayingFollowEachFrame) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.step();
    source->setVolume(0.25f);
    source->setPitch(2);
    world_.step();
    EXPECT_FLOAT_EQ(playingVoice().params.volume, 0.25f);
    EXPECT_FLOAT_EQ(playingVoice().params.pitch, 2);
    source->setMute(true);
    // Mute sends volume 0 to the same voice instead of stopping it, so the clip keeps its place.
    world_.step();
    EXPECT_FLOAT_EQ(playingVoice().params.volume, 0);
    EXPECT_TRUE(source->isPlaying());  // muted sounds play on
}

TEST_F(AudioSourceTest, PitchSetsHowFastTheClipRuns) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->setPitch(2);
    source->play();
    world_.step();  // the frame it starts in
    // At pitch 2 the 0.5 s clip takes 0.25 s of real time. The run stops two frames short of that,
    // and the next one covers them.
    world_.runFor(0.25 - 2 * kFrame);
    EXPECT_TRUE(source->isPlaying());
    world_.runFor(2 * kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.runFor(0.2);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Twice the clip's length, so a pause that let the clip run on would have ended it. One Pause
    // event in all shows that the request is not repeated on later steps.
    world_.runFor(1.0);
    const double held = source->time();
    EXPECT_NEAR(held, 0.2, 2 * kFrame);
    EXPECT_EQ(backend_.events(EventType::Pause).size(), 1u);

    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    // About 0.3 s is left after the pause. This run ends two frames before the clip does and the
    // next goes one frame past it.
    world_.runFor(0.5 - held - 2 * kFrame);
    EXPECT_TRUE(source->isPlaying());
    world_.runFor(3 * kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsWherePlayStarts) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->setTime(0.4);
    source->play();
    world_.step();
    ASSERT_EQ(backend_.events(EventType::Play).size(), 1u);
    EXPECT_NEAR(backend_.events(EventType::Play)[0].position, 0.4, 1e-9);
    // Starting at 0.4 leaves 0.1 s of the clip, so a start from 0 would still be playing after
    // this run.
    world_.runFor(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TimeSetWhilePlayingSeeks) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.step(3);
    source->setTime(0.1);
    // time() answers with the new place before the device has been told; the Seek event follows on
    // the next step.
    EXPECT_DOUBLE_EQ(source->time(), 0.1);
    world_.step();
    ASSERT_EQ(backend_.events(EventType::Seek).size(), 1u);
    EXPECT_NEAR(backend_.events(EventType::Seek)[0].position, 0.1, 1e-9);
    source->setTime(9);  // clamped to the clip
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndCountAsPlaying) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->setVolume(0.8f);
    // play() has not been called, so the one-shot alone makes isPlaying() true. Its scale
    // multiplies the source's volume: 0.8 * 0.5 = 0.4.
    source->playOneShot(quarter_.get(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    world_.step();
    ASSERT_EQ(backend_.events(EventType::Play).size(), 1u);
    EXPECT_EQ(backend_.events(EventType::Play)[0].clip, "quarter");
    EXPECT_FLOAT_EQ(backend_.events(EventType::Play)[0].params.volume, 0.4f);
    EXPECT_FALSE(backend_.events(EventType::Play)[0].params.loop);

    source->play();  // the main clip plays beside it
    source->playOneShot(quarter_.get());
    world_.step();
    EXPECT_EQ(backend_.playingVoices().size(), 3u);

    // The one-shots last 0.25 s and the main clip 0.5 s. After 0.3 s the main clip is left alone,
    // and another 0.25 s takes it past its end.
    world_.runFor(0.3);
    EXPECT_EQ(backend_.playingVoices().size(), 1u);  // both one-shots have run
    EXPECT_TRUE(source->isPlaying());
    world_.runFor(0.25);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsOneShotsToo) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    source->playOneShot(quarter_.get());
    world_.step();
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    world_.step();
    // One Stop for the main clip's voice and one for the one-shot's.
    EXPECT_EQ(backend_.events(EventType::Stop).size(), 2u);
    EXPECT_EQ(backend_.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ChoosingAnotherClipStopsTheOnePlaying) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->play();
    world_.step();
    // A new clip does not start by itself: the source is silent until play() is called again.
    source->setClip(quarter_.get());
    EXPECT_FALSE(source->isPlaying());
    source->play();
    world_.step();
    ASSERT_EQ(backend_.playingVoices().size(), 1u);
    EXPECT_EQ(playingVoice().clip, "quarter");
}

TEST_F(AudioSourceTest, DisabledSourcesRefuseToPlay) {
    AudioSource* source = makeSource(halfSecond_.get());
    source->setEnabled(false);
    // Clears what setup may have logged, so message 0 below is the first refusal. Each refused
    // call logs its own warning, hence the count of 2.
    world_.log().clear();
    source->play();
    source->playOneShot(quarter_.get());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(world_.log().count("Audio: cannot play a disabled audio source"), 2u);
    EXPECT_EQ(world_.log().messages()[0].context, "Speaker");
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
    AudioSource* disabled = makeSource(halfSecond_.get(), "Disabled");
    AudioSource* deactivated = makeSource(halfSecond_.get(), "Deactivated");
    AudioSource* destroyed = makeSource(halfSecond_.get(), "Destroyed");
    for (AudioSource* s : {disabled, deactivated, destroyed}) s->play();
    world_.step();
    EXPECT_EQ(backend_.playingVoices().size(), 3u);

    disabled->setEnabled(false);
    deactivated->gameObject().setActive(false);
    // destroyed is not read after this call; the voice counts below show that its sound ended.
    engine::destroy(&destroyed->gameObject());
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_FALSE(deactivated->isPlaying());
    world_.step();
    EXPECT_EQ(backend_.voiceCount(), 0u);
    EXPECT_EQ(world_.audioSystem().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabled) {
    engine::GameObject* object = world_.create("Ambience");
    // Kept inactive during setup, so that activation finds the clip already set.
    object->setActive(false);
    auto* source = object->addComponent<AudioSource>();
    source->setClip(quarter_.get());
    EXPECT_TRUE(source->playOnAwake());
    object->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    world_.runFor(0.3);
    EXPECT_FALSE(source->isPlaying());

    // The flag is read on a later activation too, not just the first: with it cleared, switching
    // the object off and on stays silent.
    source->setPlayOnAwake(false);
    object->setActive(false);
    object->setActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NoClipNoSound) {
    AudioSource* source = makeSource(nullptr);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    // A clip of zero length is not treated like a null one: play() is accepted, and the next step
    // ends it.
    auto empty = AudioClip::silent("empty", 0);
    source->setClip(empty.get());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    world_.step();
    EXPECT_FALSE(source->isPlaying());  // nothing to play: over at once
    EXPECT_EQ(backend_.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, VoicesFollowTheirTransformAndTheListenerItsOwn) {
    engine::GameObject* camera = world_.create("Camera");
    camera->addComponent<engine::AudioListener>();
    camera->transform().setPosition({1, 2, 3});
    AudioSource* source = makeSource(halfSecond_.get());
    source->setSpatialBlend(1);
    source->transform().setPosition({10, 0, 0});
    source->play();
    world_.step();
    EXPECT_EQ(playingVoice().params.position, Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(playingVoice().params.spatialBlend, 1);
    EXPECT_EQ(backend_.listener().position, Vector3(1, 2, 3));

    source->transform().setPosition({-4, 5, 6});
    camera->transform().setEulerAngles({0, 90, 0});
    world_.step();
    EXPECT_EQ(playingVoice().params.position, Vector3(-4, 5, 6));
    // The rotation went through Euler angles, so it is compared with a tolerance, while the
    // positions were set directly and must match exactly.
    EXPECT_TRUE(engine::Quaternion::approximatelyEqual(backend_.listener().rotation, engine::Quaternion::euler(0, 90, 0)));
}

TEST_F(AudioSourceTest, OnlyOneListenerIsHeard) {
    engine::GameObject* first = world_.create("First");
    first->addComponent<engine::AudioListener>();
    first->transform().setPosition({1, 0, 0});
    engine::GameObject* second = world_.create("Second");
    second->addComponent<engine::AudioListener>();
    second->transform().setPosition({2, 0, 0});
    // Three steps with both listeners active, yet the warning below is expected once, so it must
    // not repeat per frame.
    world_.step(3);
    EXPECT_EQ(backend_.listener().position, Vector3(1, 0, 0));
    EXPECT_EQ(world_.log().count("Audio: 2 audio listeners are active; only the one on 'First' is heard"), 1u);

    // With the heard listener inactive, the other takes over on the next step.
    first->setActive(false);
    world_.step();
    EXPECT_EQ(backend_.listener().position, Vector3(2, 0, 0));
}

TEST_F(AudioSourceTest, WhenTheDeviceRunsOutOfVoicesSoundsAreDroppedWithOneWarning) {
    backend_.setVoiceLimit(1);
    AudioSource* first = makeSource(halfSecond_.get(), "First");
    AudioSource* second = makeSource(halfSecond_.get(), "Second");
    AudioSource* third = makeSource(halfSecond_.get(), "Third");
    for (AudioSource* s : {first, second, third}) s->play();
    // All three ask in the same step and the first gets the one voice. The others must stop
    // counting as playing instead of waiting for a voice, and a single warning covers both.
    world_.step();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FALSE(third->isPlaying());
    EXPECT_EQ(world_.log().count("Audio: no free voice on null; 'half' and later sounds may not be played"), 1u);

    world_.runFor(0.6);  // the first has ended and freed its voice
    second->play();
    world_.step();
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioSourceTest, SceneLoadReleasesTheOldScenesVoices) {
    AudioSource* source = makeSource(halfSecond_.get());
    // Both sources loop, so neither can run out by itself and the drop from two voices to one
    // comes from the scene load.
    source->setLoop(true);
    source->play();
    engine::GameObject* survivor = world_.create("Music");
    auto* music = survivor->addComponent<AudioSource>();
    music->setClip(quarter_.get());
    music->setLoop(true);
    music->play();
    survivor->markSurvivesSceneLoad();
    world_.step();
    EXPECT_EQ(backend_.playingVoices().size(), 2u);

    // The loader answers any name with a builder that adds nothing, so the new scene brings no
    // sources of its own.
    world_.engine().setSceneLoader([](const std::string&) { return engine::SceneBuilder([](engine::Scene&) {}); });
    world_.engine().loadScene("Next");
    world_.step();
    EXPECT_EQ(backend_.voiceCount(), 1u);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(playingVoice().clip, "quarter");
}

TEST(AudioSystem, ReleasesItsVoicesWhenItGoes) {
    engine::Engine engine;  // a bare engine: the test world brings an audio system of its own
    NullAudio backend;
    // Ten seconds cannot run out in the single frame below, so the voice is still held when the
    // system goes.
    auto clip = AudioClip::silent("long", 10);
    auto* source = engine.scene().createObject("Speaker")->addComponent<AudioSource>();
    source->setClip(clip.get());
    {
        engine::AudioSystem system(engine, backend);
        engine.addSystem(&system);
        source->play();
        engine.runFrame(TestWorld::kFrameTime);
        EXPECT_EQ(backend.voiceCount(), 1u);
        // The engine was given a pointer to a local object, so the system is taken out before the
        // scope destroys it.
        engine.removeSystem(&system);
    }
    EXPECT_EQ(backend.voiceCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
