// A scene with a three-minute music track: loading it reads the track's headers only, and the
// silent device plays it, fades it and ends it on the clip's length as it would a clip in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/ogg_vorbis_stream.h"
#include "engine/backends/null/null_audio.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/audio/track_fades.h"
#include "tests/support/ogg_vorbis_writer.h"
#include "tests/support/test_world.h"

namespace {

using EventType = engine::NullAudio::EventType;

class StreamedMusicTest : public testing::Test {
protected:
    // The members are built before this body runs, so world is given the path of root_ first and
    // the folder is emptied and filled afterwards. That order works because each test opens its
    // own AssetDatabase later, when the files are there.
    StreamedMusicTest() {
        // The switch cache is static and outlives a fixture, so it is dropped here and again in
        // the destructor to keep one test's state out of the next.
        game::SoundEffect::forgetCachedSwitches();
        std::filesystem::remove_all(root_);
        // The sounds folder has to be made by hand: the track is written before the first call of
        // write(), which makes parent folders itself.
        std::filesystem::create_directories(root_ / "sounds");
        // Three minutes at a low rate, so the file is quick to make; the clip is what matters.
        EXPECT_EQ(testing_support::writeOggVorbis(root_ / "sounds" / "long_theme.ogg", {180.0, 1, 8000, 0.0f}), "");
        // The clip is named by its file stem, without folder or extension. The playbackVolume of
        // 0.5 is separate from volumeMultiplier, which the fade test expects to come back to 1,
        // not to 0.5.
        write("assets/sounds/theme.json", R"({"type": "music", "playbackVolume": 0.5, "singleClip": "long_theme"})");
        // With playOnStart set, loading the scene and stepping the world is enough to start the
        // music; the tests do not call play themselves.
        write("scenes/Level.json", R"({"objects": [
            {"name": "Theme", "components": [{"type": "AudioSource"},
                {"type": "AudioEffectFade", "fields": {"duration": 1}},
                {"type": "AudioEffect", "fields": {"sound": {"asset": "sounds/theme"}, "playOnStart": true}}]}]})");
    }
    ~StreamedMusicTest() override {
        game::SoundEffect::forgetCachedSwitches();
        std::filesystem::remove_all(root_);
    }

    // The stream is a temporary, closed at the end of its statement, so the file is complete on
    // disk when this returns.
    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Static, because the initialiser of world calls it while the fixture is still being built.
    static testing_support::TestWorld::Options options(const std::filesystem::path& content) {
        testing_support::TestWorld::Options made;
        made.contentFolder = content;
        return made;
    }

    // The process id keeps test processes that run side by side out of each other's folders. root_
    // must stay declared before world, whose initialiser reads it.
    std::filesystem::path root_ = std::filesystem::temp_directory_path() /
                                  ("kestrel-streamed-" + std::to_string(::getpid()));
    testing_support::TestWorld world{options(root_)};
};

TEST_F(StreamedMusicTest, LoadingTheSceneDecodesNoneOfTheTrack) {
    // The counter is static and may already hold frames from earlier tests in this process, so the
    // test compares it with this starting value and not with zero.
    const int64_t decodedBefore = engine::OggVorbisStream::decodedFrames();
    engine::AssetDatabase database(root_, world.services().types());
    engine::SceneManager scenes(world.engine(), database);
    scenes.loadScene("Level");
    world.step();
    ASSERT_EQ(world.scene().name(), "Level") << (scenes.lastErrors().empty() ? "" : scenes.lastErrors()[0].text());

    auto* effect = world.scene().findObjectOfType<game::AudioEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->sound, nullptr);
    const engine::AudioClip* clip = effect->sound->singleClip;
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->streamed());
    // 180 seconds at 8000 samples a second on one channel is 1,440,000 samples; the length is
    // known although pcm() below is empty.
    EXPECT_EQ(clip->samples(), 180 * 8000);
    EXPECT_TRUE(clip->pcm().empty());
    EXPECT_EQ(engine::OggVorbisStream::decodedFrames(), decodedBefore);

    // It plays on the silent device, which needs no samples either.
    const auto played = world.audio().events(EventType::Play);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "long_theme");
    world.runFor(1.0);
    auto* source = world.scene().findObjectOfType<engine::AudioSource>();
    EXPECT_NEAR(source->time(), 1.0, 0.05);
    EXPECT_EQ(engine::OggVorbisStream::decodedFrames(), decodedBefore);
}

TEST_F(StreamedMusicTest, FadesAndEndsOnTheClipsLength) {
    engine::AssetDatabase database(root_, world.services().types());
    engine::SceneManager scenes(world.engine(), database);
    scenes.loadScene("Level");
    world.step();
    auto* effect = world.scene().findObjectOfType<game::AudioEffect>();
    auto* source = world.scene().findObjectOfType<engine::AudioSource>();
    ASSERT_NE(effect, nullptr);

    // The fade lasts 1 second and the world runs for 1.1, which leaves a little room for whole
    // frames before the exact end value is checked.
    game::fadeTrackOut(*effect, 1.0f);
    world.runFor(1.1);
    EXPECT_FLOAT_EQ(effect->volumeMultiplier, 0.0f);
    EXPECT_TRUE(source->isPlaying());  // faded out, it plays on in silence
    game::fadeTrackIn(*effect, 1.0f);
    world.runFor(1.1);
    EXPECT_FLOAT_EQ(effect->volumeMultiplier, 1.0f);

    // Moved near the end, it ends where the file does.
    source->setTime(179.5);
    // From 179.5 the 0.6 seconds would reach 180.1, just past the end. The Finish event must still
    // report 180.0, the clip's length and not the overshoot.
    world.runFor(0.6);
    EXPECT_FALSE(source->isPlaying());
    const auto finished = world.audio().events(EventType::Finish);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].clip, "long_theme");
    EXPECT_DOUBLE_EQ(finished[0].position, 180.0);
}

}  // namespace
