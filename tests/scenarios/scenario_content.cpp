/*
 * Wires the real content into a test world in dependency order, the asset database on the world's
 * type registry and the scene manager on the database, then loads scenes into it by name.
 */
#include "tests/scenarios/scenario_content.h"

#include "engine/render/screen.h"

namespace scenario_test {

std::filesystem::path contentFolder() { return testing_support::sourceContentFolder(); }

testing_support::TestWorld::Options ContentWorld::options(const platform_test::TempFolder& data, std::uint64_t seed) {
    testing_support::TestWorld::Options options = testing_support::TestWorld::withContent();
    options.dataFolder = data.path();
    options.seed = seed;
    return options;
}

// data_ is declared before world_, so its folder exists when options() reads the path, and it
// outlives the world on destruction.
ContentWorld::ContentWorld(std::uint64_t seed) : world_(options(data_, seed)) {
    // The screen the scripted touches are given in, for the input and for camera rays alike.
    engine::Screen::setSize(1920, 1080);
    world_.script().screenSize(0, 1920, 1080);
    database_ = std::make_unique<engine::AssetDatabase>(contentFolder(), world_.services().types());
    scenes_ = std::make_unique<engine::SceneManager>(world_.engine(), *database_);
    // If the sheet does not load, spriteSheet_ stays empty and no service is installed.
    if (const auto* sheet = database_->load<engine::SpriteSheet>(engine::SpriteSheet::kDefaultPath)) {
        spriteSheet_.emplace(engine::SpriteSheet::defaultSlot(), *sheet);
    }
}

ContentWorld::~ContentWorld() = default;

bool ContentWorld::load(const std::string& name) {
    scenes_->loadScene(name);
    world_.step();
    return world_.scene().name() == name;
}

}  // namespace scenario_test
