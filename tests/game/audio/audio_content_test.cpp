// The sound content: the committed Ogg files, sound assets naming clips, and scenes that place
// sources, effects, fades and a music controller, loaded through the content loader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/type_registry.h"
#include "game/audio/audio_types.h"
#include "game/audio/music_controller.h"
#include "game/audio/sound_clip_library.h"
#include "tests/game/audio/audio_fixture.h"

using game::SoundClipLibrary;
using game::SoundEffect;

namespace audio_test {
namespace {

// Loads sound content from disk, both the project's own Ogg files and small JSON assets and scenes
// written for one test. The project folder comes from an environment variable, or else from the
// current directory. Each test points the shared clip library at the sounds folder first, because
// assets name their clips and those names are looked up there. The JSON goes into a temporary
// folder, which an AssetDatabase then reads, and for the scene test a SceneManager on top of it.
std::filesystem::path sourceFolder() {
    const char* source = std::getenv("KESTREL_SOURCE_DIR");
    return source ? std::filesystem::path(source) : std::filesystem::current_path();
}

// Points the shared library at a folder for one test, and back afterwards.
class LibraryFolder {
public:
    // The old folder is saved in the initialiser, before the body replaces it.
    explicit LibraryFolder(const std::filesystem::path& folder) : previous_(SoundClipLibrary::shared().folder()) {
        SoundClipLibrary::shared().setFolder(folder);
    }
    // Runs on a failed ASSERT too, since that returns from the test, so later tests get their
    // folder back.
    ~LibraryFolder() { SoundClipLibrary::shared().setFolder(previous_); }

private:
    std::filesystem::path previous_;
};

class AudioContentTest : public AudioFixture {
protected:
    // The process id and test name keep the folder apart from those of tests running at the same
    // time.
    AudioContentTest()
        : root_(std::filesystem::temp_directory_path() /
                ("kestrel-audio-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears what an earlier run with the same process id may have left. A folder that does
        // not exist is no error here.
        std::filesystem::remove_all(root_);
        game::registerAudioTypes(types_);
    }
    ~AudioContentTest() override { std::filesystem::remove_all(root_); }

    // Creates the parent folders as needed. The stream is a temporary, so the file is flushed and
    // closed before the method returns and can be loaded at once.
    void write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path root_;
    engine::TypeRegistry types_;
};

TEST_F(AudioContentTest, CommittedSoundsDecodeAndStaySmall) {
    const std::filesystem::path folder = sourceFolder() / "content" / "sounds";
    LibraryFolder library(folder);
    std::vector<std::string> names;
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ogg") continue;
        names.push_back(entry.path().stem().string());
        bytes += entry.file_size();
        std::string problem;
        const engine::AudioClip* clip = SoundClipLibrary::shared().find(names.back(), problem);
        // Stops the test here, as the lines below read the clip.
        ASSERT_NE(clip, nullptr) << problem;
        EXPECT_GT(clip->length(), 0.05) << names.back();
        EXPECT_LE(clip->length(), 10.0) << names.back();
    }
    // Directory order is unspecified and further sounds may be added, so this asks for a superset
    // rather than an exact list.
    EXPECT_THAT(names, testing::IsSupersetOf({"sword_swing", "sword_hit", "pickup", "button_click", "music_calm",
                                              "music_combat", "wind_ambience"}));
    // The limit of 1 MiB is for all the Ogg files together.
    EXPECT_LT(bytes, 1024u * 1024u);

    // The combat layer runs under the calm loop: the two are exactly as long.
    std::string problem;
    const engine::AudioClip* calm = SoundClipLibrary::shared().find("music_calm", problem);
    const engine::AudioClip* combat = SoundClipLibrary::shared().find("music_combat", problem);
    ASSERT_TRUE(calm && combat);
    // Compares sample counts, because even a small difference in length would make the two loops
    // drift apart as they repeat.
    EXPECT_EQ(calm->samples(), combat->samples());
    EXPECT_EQ(calm->frequency(), combat->frequency());
    EXPECT_DOUBLE_EQ(calm->length(), 8.0);
}

TEST_F(AudioContentTest, SoundAssetsNameClipsAndRefuseUnknownOnes) {
    LibraryFolder library(sourceFolder() / "content" / "sounds");
    // Silent clips added in memory let the asset below name sounds that have no file.
    SoundClipLibrary::shared().add(engine::AudioClip::silent("test_step_a", 0.1));
    SoundClipLibrary::shared().add(engine::AudioClip::silent("test_step_b", 0.1));
    write("assets/sounds/steps.json",
          R"({"type": "effect", "mode": "cycle", "clipList": ["test_step_a", "test_step_b"], "playbackVolume": 0.5,
              "randomizePitch": 0.1})");
    write("assets/sounds/calm.json", R"({"type": "music", "looping": true, "singleClip": "music_calm"})");
    write("assets/sounds/missing.json", R"({"singleClip": "no_such_sound"})");
    write("assets/sounds/escape.json", R"({"clipList": ["../secrets"]})");
    // Two faults in one asset: both are expected among the errors, so reading must not stop at the
    // first.
    write("assets/sounds/odd.json", R"({"mode": "shuffle", "singleClip": 3})");
    engine::AssetDatabase database(root_, types_);

    const SoundEffect* steps = database.load<SoundEffect>("sounds/steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->mode, SoundEffect::Mode::cycle);
    ASSERT_EQ(steps->clipList.size(), 2u);
    // The list keeps the order of the JSON, which cycling through it depends on.
    EXPECT_EQ(steps->clipList[1]->name(), "test_step_b");
    // The asset sets 0.5 and getVolume gives 0.1, so a further factor of 0.2 applies to this
    // sound.
    EXPECT_FLOAT_EQ(steps->getVolume(), 0.1f);
    const SoundEffect* calm = database.load<SoundEffect>("sounds/calm");
    ASSERT_NE(calm, nullptr);
    ASSERT_NE(calm->singleClip, nullptr);
    EXPECT_DOUBLE_EQ(calm->singleClip->length(), 8.0);

    for (const char* bad : {"sounds/missing", "sounds/escape", "sounds/odd"}) EXPECT_EQ(database.load<SoundEffect>(bad), nullptr) << bad;
    std::vector<std::string> errors;
    // The location comes first so that the checks below can tell which field, or which list entry,
    // was refused.
    for (const engine::ContentError& error : database.errors()) errors.push_back(error.location + ": " + error.message);
    EXPECT_THAT(errors, testing::Contains(testing::StartsWith("singleClip: no sound named \"no_such_sound\"")));
    EXPECT_THAT(errors, testing::Contains(testing::StartsWith("clipList[0]: \"../secrets\" is not a sound name")));
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("mode")));
    EXPECT_THAT(errors, testing::Contains(testing::StartsWith("singleClip: expected a sound name")));
}

TEST_F(AudioContentTest, AScenePlacesMusicThatPlaysOnTheNullDevice) {
    LibraryFolder library(sourceFolder() / "content" / "sounds");
    write("assets/sounds/calm.json", R"({"type": "music", "looping": true, "singleClip": "music_calm"})");
    write("assets/sounds/battle.json", R"({"type": "music", "looping": true, "singleClip": "music_combat"})");
    // The controller refers to its three tracks by ids that appear further down, so references can
    // be resolved only once the children are known.
    write("scenes/Level.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "MusicController", "fields": {
            "explorationMusic": {"ref": "calm"}, "combatMusic": {"ref": "battle"}, "deathMusic": {"ref": "death"}}}],
         "children": [
            {"id": "death", "name": "Death", "components": [{"type": "AudioSource"}, {"type": "AudioEffectFade"},
                {"type": "AudioEffect", "fields": {"sound": {"asset": "sounds/calm"}, "overridePitch": 0.5}}]},
            {"id": "calm", "name": "Calm", "components": [{"type": "AudioSource"}, {"type": "AudioEffectFade"},
                {"type": "AudioEffect", "fields": {"sound": {"asset": "sounds/calm"}, "seamlessTransition": true}}]},
            {"id": "battle", "name": "Battle", "components": [{"type": "AudioSource"},
                {"type": "AudioEffectFade", "fields": {"duration": 0.5}},
                {"type": "AudioEffect", "fields": {"sound": {"asset": "sounds/battle"}, "overridePitch": 1}}]}]}]})");
    engine::AssetDatabase database(root_, types_);
    engine::SceneManager scenes(world.engine(), database);
    scenes.loadScene("Level");
    world.step();
    // If the scene did not load, the first loading error is printed with the failure.
    ASSERT_EQ(world.scene().name(), "Level") << (scenes.lastErrors().empty() ? "" : scenes.lastErrors()[0].text());

    // The death track uses the calm asset too, so if it had started there would be a second
    // "music_calm" here. The order of the two starts is left open.
    EXPECT_THAT(playedClips(), testing::UnorderedElementsAre("music_calm", "music_combat"));
    auto* controller = world.scene().findObjectOfType<game::MusicController>();
    ASSERT_NE(controller, nullptr);
    world.runFor(2.1);
    EXPECT_FLOAT_EQ(controller->explorationMusic->volumeMultiplier, 1.0f);
    // The combat layer has been started but stays silent, ready to be faded in over the calm loop.
    EXPECT_FLOAT_EQ(controller->combatMusic->volumeMultiplier, 0.0f);
    EXPECT_EQ(controller->explorationMusic->gameObject().transform().parent(), nullptr);  // seamless: left its parent
}

}  // namespace
}  // namespace audio_test
