#include "tests/scenarios/scenario_content.h"

#include <cstdlib>

#include "app/content_types.h"
#include "engine/render/screen.h"
#include "game/audio/sound_clip_library.h"

namespace scenario_test {

std::filesystem::path contentFolder() {
    const char* source = std::getenv("KESTREL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

ContentWorld::ContentWorld() {
    app::registerContentTypes(types_);
    game::SoundClipLibrary::shared().setFolder(contentFolder() / "sounds");
    // The screen the scripted touches are given in, for the input and for camera rays alike.
    engine::Screen::setSize(1920, 1080);
    world_.script().screenSize(0, 1920, 1080);
    database_ = std::make_unique<engine::AssetDatabase>(contentFolder(), types_);
    scenes_ = std::make_unique<engine::SceneManager>(world_.engine(), *database_);
}

ContentWorld::~ContentWorld() = default;

bool ContentWorld::load(const std::string& name) {
    scenes_->loadScene(name);
    world_.step();
    return world_.scene().name() == name;
}

}  // namespace scenario_test
