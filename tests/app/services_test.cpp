// The game's wiring: the app's own services object reads and writes the sound switches in the data
// folder, every service is installed while the services live and only then, and every module with
// a registration function is in the module table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/wiring/module_table.h"
#include "app/wiring/services.h"
#include "engine/assets/type_registry.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"
#include "engine/platform/video_backend.h"
#include "engine/render/mesh_filter.h"
#include "game/audio/sound_clip_library.h"
#include "game/audio/sound_effect.h"
#include "game/state/game_state.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

using platform_test::TempFolder;

namespace {

// The wiring `kestrel --headless --data-dir FOLDER` builds, silent so the test needs no device.
std::unique_ptr<app::Services> appServices(const std::filesystem::path& dataFolder) {
    const app::ParsedCommandLine parsed = app::parseCommandLine({"--headless", "--data-dir", dataFolder.string()});
    EXPECT_EQ(parsed.error, "");
    app::ServiceOptions options = app::serviceOptionsFor(parsed.options, dataFolder);
    options.audio = app::ServiceOptions::Audio::Silent;
    return app::buildServices(options);
}

TEST(AppServices, TheSoundSwitchesAreReadFromAndWrittenToThePreferencesFile) {
    TempFolder data;
    platform_test::writeText(data / engine::Preferences::kFileName, R"({"enable_sounds": 0, "enable_music": 1})");
    {
        const auto services = appServices(data.path());
        EXPECT_EQ(&engine::preferences(), &services->preferences());
        EXPECT_FALSE(game::SoundEffect::soundsEnabled());
        EXPECT_TRUE(game::SoundEffect::musicEnabled());

        game::SoundEffect::setSoundsEnabled(true);
        game::SoundEffect::setMusicEnabled(false);
        // On disk at once, not only when the game ends.
        engine::Preferences onDisk(data.path());
        EXPECT_EQ(onDisk.getInt("enable_sounds", -1), 1);
        EXPECT_EQ(onDisk.getInt("enable_music", -1), 0);
    }
    // The next run reads what this one stored.
    const auto again = appServices(data.path());
    EXPECT_TRUE(game::SoundEffect::soundsEnabled());
    EXPECT_FALSE(game::SoundEffect::musicEnabled());
}

TEST(AppServices, TheSaveFileAndAnalyticsLiveInTheDataFolder) {
    TempFolder data;
    const auto services = appServices(data.path());
    EXPECT_EQ(game::GameState::dataFolder(), data.path());
    engine::analytics().designEvent("Scene:Started:Intro");
    EXPECT_NE(platform_test::readText(data / engine::JsonLinesAnalytics::kFileName).find("Scene:Started:Intro"),
              std::string::npos);
    EXPECT_EQ(services->capturedAnalytics(), nullptr);
}

// Each process-wide service: how game code reaches it, and the name a missing one is reported by.
struct Reach {
    const char* service;
    std::function<const void*()> reach;
    std::function<const void*(app::Services&)> installed;  // what the services installed there
};

const Reach kReaches[] = {
    {"input", [] { return static_cast<const void*>(&engine::input()); },
     [](app::Services& s) { return static_cast<const void*>(&s.input()); }},
    {"preferences", [] { return static_cast<const void*>(&engine::preferences()); },
     [](app::Services& s) { return static_cast<const void*>(&s.preferences()); }},
    {"analytics", [] { return static_cast<const void*>(&engine::analytics()); },
     [](app::Services& s) { return static_cast<const void*>(&s.analytics()); }},
    {"type registry", [] { return static_cast<const void*>(&engine::TypeRegistry::global()); },
     [](app::Services& s) { return static_cast<const void*>(&s.types()); }},
    {"sound clip library", [] { return static_cast<const void*>(&game::SoundClipLibrary::shared()); },
     [](app::Services& s) { return static_cast<const void*>(&s.clips()); }},
    {"video backend", [] { return static_cast<const void*>(&engine::videoBackend()); },
     [](app::Services& s) { return static_cast<const void*>(&s.video()); }},
    {"mesh folder", [] { return static_cast<const void*>(&engine::MeshFilter::meshFolder()); }, nullptr},
    {"save data folder",
     [] {
         static std::filesystem::path read;
         read = game::GameState::dataFolder();
         return static_cast<const void*>(&read);
     },
     nullptr},
};

TEST(Services, EveryServiceIsInstalledWhileTheServicesLiveAndNamedWhenMissing) {
    TempFolder data;
    for (const Reach& r : kReaches) {
        EXPECT_DEATH(r.reach(), std::string("no ") + r.service + " is installed") << r.service;
    }
    {
        app::ServiceOptions options;
        options.dataFolder = data.path();
        options.contentFolder = data / "content";
        options.analytics = app::ServiceOptions::Analytics::Captured;
        const std::unique_ptr<app::Services> built = app::buildServices(options);
        app::Services& services = *built;
        for (const Reach& r : kReaches) {
            const void* reached = r.reach();
            if (r.installed) {
                EXPECT_EQ(reached, r.installed(services)) << r.service;
            }
        }
        EXPECT_EQ(engine::MeshFilter::meshFolder(), data / "content" / "meshes");
        EXPECT_EQ(services.clips().folder(), data / "content" / "sounds");
        EXPECT_NE(services.physics(), nullptr);
        EXPECT_NE(services.silentAudio(), nullptr);
    }
    // Gone with the services, not left behind for the next user.
    for (const Reach& r : kReaches) {
        EXPECT_DEATH(r.reach(), std::string("no ") + r.service + " is installed") << r.service;
    }
}

TEST(Services, ANestedWiringPutsBackTheOneBefore) {
    testing_support::TestWorld outer;
    {
        testing_support::TestWorld inner(testing_support::TestWorld::withContent());
        EXPECT_EQ(&engine::input(), &inner.input());
        EXPECT_EQ(&engine::TypeRegistry::global(), &inner.services().types());
        EXPECT_EQ(inner.services().options().physics, true);
    }
    EXPECT_EQ(&engine::input(), &outer.input());
    EXPECT_EQ(&engine::preferences(), &outer.preferences());
    EXPECT_EQ(&engine::TypeRegistry::global(), &outer.services().types());
    EXPECT_EQ(&game::SoundClipLibrary::shared(), &outer.services().clips());
    EXPECT_EQ(outer.physics(), nullptr);
    EXPECT_DEATH(engine::MeshFilter::meshFolder(), "no mesh folder is installed");
}

// Windowed runs play the content's videos; headless ones use the null backend, whose videos end
// at once. Files need a content folder to read them from.
TEST(AppServices, WindowedRunsPlayVideoFilesAndHeadlessOnesDoNot) {
    struct Case {
        std::vector<std::string> arguments;
        app::ServiceOptions::Video video;
    };
    const Case cases[] = {{{"--headless"}, app::ServiceOptions::Video::Null}, {{}, app::ServiceOptions::Video::Files}};
    for (const Case& c : cases) {
        const app::ParsedCommandLine parsed = app::parseCommandLine(c.arguments);
        EXPECT_EQ(app::serviceOptionsFor(parsed.options, "/tmp").video, c.video);
    }
    app::ServiceOptions options;
    options.analytics = app::ServiceOptions::Analytics::Off;
    options.video = app::ServiceOptions::Video::Files;
    EXPECT_THROW(app::buildServices(options), std::invalid_argument);
}

TEST(Services, AnalyticsToAFileNeedADataFolder) {
    app::ServiceOptions options;  // analytics to a file, but no data folder
    EXPECT_THROW(app::buildServices(options), std::invalid_argument);
}

// Every registration function a module declares in its *_types.h is listed in the module table,
// under that module's folder.
TEST(ModuleTable, ListsEveryModuleThatRegistersTypes) {
    const std::filesystem::path source = testing_support::sourceContentFolder().parent_path();
    std::set<std::string> declaring;
    const std::regex declaration(R"(void register\w+Types\(\s*(engine::)?TypeRegistry&)");
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / top)) {
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file() || !file.ends_with("_types.h")) continue;
            if (std::regex_search(platform_test::readText(entry.path()), declaration)) {
                declaring.insert(std::filesystem::relative(entry.path().parent_path(), source).generic_string());
            }
        }
    }
    std::set<std::string> listed;
    for (const app::Module& module : app::modules()) EXPECT_TRUE(listed.insert(module.name).second) << module.name;
    EXPECT_FALSE(declaring.empty());
    EXPECT_EQ(listed, declaring);
}

// The table is what the test world and the app register: a component of every module is known.
TEST(ModuleTable, TheWiringRegistersEveryModule) {
    testing_support::TestWorld world;
    const engine::TypeRegistry& wired = world.services().types();
    for (const app::Module& module : app::modules()) {
        engine::TypeRegistry alone;
        module.registerTypes(alone);
        EXPECT_FALSE(alone.components().empty() && alone.assets().empty()) << module.name;
        for (const engine::ComponentType* type : alone.components()) {
            EXPECT_NE(wired.component(type->name()), nullptr) << module.name << ": " << type->name();
        }
        for (const engine::AssetType* type : alone.assets()) {
            EXPECT_NE(wired.asset(type->kind()), nullptr) << module.name << ": " << type->kind();
        }
    }
}

}  // namespace
