#pragma once
// The services object: everything process-wide the game reaches, built in one place by
// buildServices, which the app and the test world both call, so a test runs the wiring the game
// runs. It owns the engine and each service, installs them where game code reads them
// (engine::input(), engine::preferences(), engine::analytics(), TypeRegistry::global(),
// SoundClipLibrary::shared(), the mesh folder, the save file's folder, the engine's systems) and
// uninstalls them again when it goes, restoring what was installed before.
//
// Code that reaches a service the wiring did not install stops with the service's name.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/assets/type_registry.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/null/null_audio.h"
#include "engine/backends/null/null_video.h"
#include "engine/core/engine.h"
#include "engine/core/service_slot.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"
#include "engine/ui/font_library.h"
#include "engine/platform/video_backend.h"
#include "game/audio/sound_clip_library.h"

namespace app {

struct ServiceOptions {
    enum class Audio {
        Device,  // the sound device (the OpenAL module, loaded then); silent, said once in the log, when none opens
        Silent,  // engine::NullAudio: nothing heard, every voice recorded
    };
    enum class Analytics {
        File,      // "analytics.jsonl" in the data folder (which must be given)
        Captured,  // engine::CapturingAnalytics, for tests to read
        Off,       // dropped (tools such as check-content)
    };

    // The save file, "preferences.json" and "analytics.jsonl" live here. Without one the
    // preferences are kept in memory only and there is no save file (reaching it stops the program
    // naming "save data folder").
    std::optional<std::filesystem::path> dataFolder;
    // The content folder: named sounds are read from its sounds/, OBJ meshes from its meshes/,
    // the labels' fonts from its fonts/.
    // Without one, sounds can only be clips added in code and reading a mesh file stops the program
    // naming "mesh folder".
    std::optional<std::filesystem::path> contentFolder;
    Audio audio = Audio::Silent;
    Analytics analytics = Analytics::File;
    enum class Video {
        Files,  // Ogg Theora files from the content folder's videos/ (which must be given)
        Null,   // engine::NullVideo in `nullVideo` mode: nothing decoded, each stream ends or fails at once
    };
    Video video = Video::Null;
    engine::NullVideo::Mode nullVideo = engine::NullVideo::Mode::Ends;
    // A physics world that simulates bodies, colliders and triggers in the engine's fixed steps.
    bool physics = true;
    // Reseeds engine::sharedRandom() when given.
    std::optional<std::uint64_t> randomSeed;
};

class Services;

// The one way to wire the game: the app calls it with its command line's choices
// (app::serviceOptionsFor), the test world with null backends. Throws std::invalid_argument for
// options that contradict each other.
std::unique_ptr<Services> buildServices(const ServiceOptions& options);

class Services {
public:
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    const ServiceOptions& options() const { return options_; }

    engine::Engine& engine() { return engine_; }
    engine::Input& input() { return input_; }
    engine::Preferences& preferences() { return *preferences_; }
    engine::AnalyticsSink& analytics() { return *analytics_; }
    // The captured analytics, or nullptr unless Analytics::Captured was asked for.
    engine::CapturingAnalytics* capturedAnalytics() { return captured_; }
    engine::AudioBackend& audio() { return *audio_; }
    // The silent backend: always for Audio::Silent, and for Audio::Device when no device opened.
    engine::NullAudio* silentAudio() { return dynamic_cast<engine::NullAudio*>(audio_.get()); }
    engine::AudioSystem& audioSystem() { return *audioSystem_; }
    engine::VideoBackend& video() { return *video_; }
    // The null video backend, or nullptr for Video::Files.
    engine::NullVideo* nullVideo() { return dynamic_cast<engine::NullVideo*>(video_.get()); }
    // The physics world, or nullptr without one.
    engine::PhysicsWorld* physics() { return physics_.get(); }
    engine::TypeRegistry& types() { return types_; }
    game::SoundClipLibrary& clips() { return clips_; }

private:
    friend std::unique_ptr<Services> buildServices(const ServiceOptions& options);
    explicit Services(const ServiceOptions& options);

    // Declared in the order they are built; they go in the reverse order, the engine's systems
    // before the engine and the engine (with its scene) before the services its objects use.
    ServiceOptions options_;
    engine::TypeRegistry types_;
    engine::ScopedService<engine::TypeRegistry> typesInstalled_;
    game::SoundClipLibrary clips_;
    engine::ScopedService<game::SoundClipLibrary> clipsInstalled_;
    // Labels lay text out with these: the content's fonts/, or none without a content folder.
    engine::FontLibrary fonts_;
    engine::ScopedService<const engine::FontLibrary> fontsInstalled_;
    std::optional<std::filesystem::path> meshFolder_;
    std::optional<engine::ScopedService<const std::filesystem::path>> meshFolderInstalled_;
    // Sets the save file's folder and puts the one before back after the engine (whose scene may
    // still save on its way out) is gone.
    struct SaveFolderInstalled {
        explicit SaveFolderInstalled(const std::optional<std::filesystem::path>& folder);
        ~SaveFolderInstalled();
        SaveFolderInstalled(const SaveFolderInstalled&) = delete;
        SaveFolderInstalled& operator=(const SaveFolderInstalled&) = delete;
        std::optional<std::filesystem::path> previous;
    };
    SaveFolderInstalled saveFolderInstalled_;
    std::unique_ptr<engine::Preferences> preferences_;
    engine::ScopedPreferences preferencesInstalled_;
    std::unique_ptr<engine::AnalyticsSink> analytics_;
    engine::CapturingAnalytics* captured_ = nullptr;
    engine::ScopedAnalytics analyticsInstalled_;
    std::unique_ptr<engine::VideoBackend> video_;
    engine::ScopedService<engine::VideoBackend> videoInstalled_;
    engine::Input input_;
    engine::ScopedInput inputInstalled_;
    engine::Engine engine_;
    engine::InputSystem inputSystem_;
    std::unique_ptr<engine::AudioBackend> audio_;
    std::unique_ptr<engine::AudioSystem> audioSystem_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
};

}  // namespace app
