#pragma once
// The game's real content for scenario tests: a test world wired as the app is (every module's
// types, content/sounds and content/meshes), and a scene loaded by name into it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/type_registry.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "engine/ui/sprite_sheet.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace scenario_test {

// content/ of the source tree (the tests run with KESTREL_SOURCE_DIR set, else from the root).
std::filesystem::path contentFolder();


// A test world with physics, holding the real content and one scene of it, and a fresh data
// folder for its save file: every ContentWorld starts from a new game. The game's random numbers
// start from `seed`: the tests' own, or kAppSeed for a session that `kestrel --input` should
// replay as it played (the app leaves them at the engine's default).
class ContentWorld {
public:
    static constexpr std::uint64_t kTestSeed = 12345;
    static constexpr std::uint64_t kAppSeed = engine::Random::defaultSeed;

    explicit ContentWorld(std::uint64_t seed = kTestSeed);
    ~ContentWorld();

    testing_support::TestWorld& world() { return world_; }
    // Where the save file and preferences live.
    const std::filesystem::path& dataFolder() const { return data_.path(); }
    engine::SceneManager& scenes() { return *scenes_; }

    // Loads the scene and steps the one frame in which it replaces the running one; answers
    // whether it became the running scene (errors, if any, are in scenes().lastErrors()).
    bool load(const std::string& name);
    // The object of the running scene with this name, inactive ones included, or nullptr.
    engine::GameObject* find(const std::string& name) { return world_.scene().find(name, true); }

private:
    static testing_support::TestWorld::Options options(const platform_test::TempFolder& data, std::uint64_t seed);

    platform_test::TempFolder data_;
    testing_support::TestWorld world_;
    std::unique_ptr<engine::AssetDatabase> database_;
    std::unique_ptr<engine::SceneManager> scenes_;
    // The icons of the labels' sprite tags, as the app installs them.
    std::optional<engine::ScopedService<const engine::SpriteSheet>> spriteSheet_;
};

}  // namespace scenario_test
