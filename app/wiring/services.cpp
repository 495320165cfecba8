/*
 * Assembles what a run needs around its scenes from one set of options: preferences, analytics,
 * sound, video, input, content folders, types and physics. The make functions choose the backends,
 * the initialiser list builds and installs them, and the constructor body fills the registry and
 * adds the systems to the engine. Several of these go into shared slots, so a Services object
 * affects code well beyond its own members.
 */
#include "app/wiring/services.h"

#include <stdexcept>

#include "app/wiring/module_table.h"
#include "engine/backends/modules/audio_device.h"
#include "engine/backends/theora/theora_video.h"
#include "engine/math/random.h"
#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "game/audio/sound_effect.h"
#include "game/state/game_state.h"

namespace app {
namespace {

// Returns its argument so that it can run inside the initialiser list, ahead of the functions that
// dereference these folders.
const ServiceOptions& checked(const ServiceOptions& options) {
    if (options.analytics == ServiceOptions::Analytics::File && !options.dataFolder) {
        throw std::invalid_argument("analytics written to a file need a data folder");
    }
    if (options.video == ServiceOptions::Video::Files && !options.contentFolder) {
        throw std::invalid_argument("videos read from files need a content folder");
    }
    return options;
}

std::unique_ptr<engine::Preferences> makePreferences(const ServiceOptions& options) {
    if (options.dataFolder) return std::make_unique<engine::Preferences>(*options.dataFolder);
    return std::make_unique<engine::Preferences>();
}

std::unique_ptr<engine::AnalyticsSink> makeAnalytics(const ServiceOptions& options) {
    switch (options.analytics) {
        case ServiceOptions::Analytics::File:
            // checked() has already refused this choice without a data folder.
            return std::make_unique<engine::JsonLinesAnalytics>(*options.dataFolder);
        case ServiceOptions::Analytics::Captured:
            return std::make_unique<engine::CapturingAnalytics>();
        case ServiceOptions::Analytics::Off:
            break;
    }
    return std::make_unique<engine::NullAnalytics>();
}

std::unique_ptr<engine::AudioBackend> makeAudio(const ServiceOptions& options) {
    if (options.audio == ServiceOptions::Audio::Device) return engine::openAudioDevice();  // loads the sound module now
    return std::make_unique<engine::NullAudio>();
}

std::unique_ptr<engine::VideoBackend> makeVideo(const ServiceOptions& options) {
    if (options.video == ServiceOptions::Video::Files) return std::make_unique<engine::TheoraVideo>(*options.contentFolder / "videos");
    return std::make_unique<engine::NullVideo>(options.nullVideo);
}

// Keeps a missing folder missing instead of making a relative path: /game gives /game/meshes, and
// nothing gives nothing.
std::optional<std::filesystem::path> under(const std::optional<std::filesystem::path>& folder, const char* name) {
    if (!folder) return std::nullopt;
    return *folder / name;
}

}  // namespace

// Later entries dereference earlier ones, such as *preferences_ and *video_. Members initialise in
// the order the class declares them, so the declarations must keep that dependency. captured_ is
// null unless analytics are Captured.
Services::Services(const ServiceOptions& options)
    : options_(checked(options)),
      typesInstalled_(engine::TypeRegistry::globalSlot(), types_),
      clipsInstalled_(game::SoundClipLibrary::sharedSlot(), clips_),
      fontsInstalled_(engine::FontLibrary::sharedSlot(), fonts_),
      meshFolder_(under(options.contentFolder, "meshes")),
      saveFolderInstalled_(options.dataFolder),
      preferences_(makePreferences(options)),
      preferencesInstalled_(*preferences_),
      analytics_(makeAnalytics(options)),
      captured_(dynamic_cast<engine::CapturingAnalytics*>(analytics_.get())),
      analyticsInstalled_(*analytics_),
      video_(makeVideo(options)),
      videoInstalled_(engine::videoBackendSlot(), *video_),
      inputInstalled_(input_),
      inputSystem_(input_),
      audio_(makeAudio(options)) {
    registerModuleTypes(types_);
    game::SoundEffect::forgetCachedSwitches();  // this wiring's preferences are read afresh
    // Without a content folder the slot is left as it stands.
    if (meshFolder_) meshFolderInstalled_.emplace(engine::MeshFilter::meshFolderSlot(), *meshFolder_);
    if (const auto sounds = under(options.contentFolder, "sounds")) clips_.setFolder(*sounds);
    // A fonts folder that does not exist is skipped silently; one that fails to load is logged,
    // and the wiring carries on.
    if (const auto fonts = under(options.contentFolder, "fonts"); fonts && std::filesystem::is_directory(*fonts)) {
        std::string problem;
        if (!fonts_.loadContentFonts(*fonts, problem)) engine::log::error("Interface text is missing a font: " + problem);
    }
    // Without a seed the shared generator continues from its present state.
    if (options.randomSeed) engine::sharedRandom().seed(*options.randomSeed);
    engine_.addSystem(&inputSystem_);
    audioSystem_ = std::make_unique<engine::AudioSystem>(engine_, *audio_);
    // The engine gets a plain pointer; audioSystem_ keeps the ownership.
    engine_.addSystem(audioSystem_.get());
    // Joins the engine's frame itself, and must exist before a scene's colliders are enabled.
    if (options.physics) physics_ = std::make_unique<engine::PhysicsWorld>(engine_);
}

// This body runs before any member is destroyed, so the cached switches are dropped while the
// preferences they came from still exist.
Services::~Services() { game::SoundEffect::forgetCachedSwitches(); }

// setDataFolder returns the folder it replaces, and the destructor puts that one back. Overlapping
// wirings must therefore end in reverse order, or an older folder returns too early.
Services::SaveFolderInstalled::SaveFolderInstalled(const std::optional<std::filesystem::path>& folder)
    : previous(game::GameState::setDataFolder(folder)) {}

Services::SaveFolderInstalled::~SaveFolderInstalled() { game::GameState::setDataFolder(previous); }

// Throws std::invalid_argument when checked() refuses the options, so a returned pointer is not
// null.
std::unique_ptr<Services> buildServices(const ServiceOptions& options) {
    return std::unique_ptr<Services>(new Services(options));
}

}  // namespace app
