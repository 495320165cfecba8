/*
 * Connects the engine's requests for a scene by name to the asset database. The constructor
 * installs callbacks that capture this object, and the destructor replaces them with empty ones.
 * Compiling comes first and building later, so a scene that fails to compile never yields a
 * builder.
 */
#include "engine/assets/scene_manager.h"

#include <filesystem>

#include "engine/assets/blueprint.h"
#include "engine/core/log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine, AssetDatabase& database) : engine_(engine), database_(database) {
    engine_.setSceneLoader([this](const std::string& name) { return prepare(name); });
    engine_.setSceneCatalog([this](const std::string& name) { return hasScene(name); });
}

SceneManager::~SceneManager() {
    engine_.setSceneLoader({});
    engine_.setSceneCatalog({});
}

bool SceneManager::hasScene(const std::string& name) const {
    // A name must stay inside scenes/: no folders, no way up.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
        return false;
    }
    // With an error_code the query reports a filesystem failure without throwing, and the scene
    // then counts as absent.
    std::error_code error;
    return std::filesystem::is_regular_file(database_.root() / "scenes" / (name + ".json"), error);
}

ContentErrors SceneManager::checkScene(const std::string& name) {
    ContentErrors errors;
    database_.compileScene(name, errors);
    return errors;
}

std::optional<SceneBuilder> SceneManager::prepare(const std::string& name) {
    ContentErrors errors;
    std::shared_ptr<const Blueprint> blueprint = database_.compileScene(name, errors);
    if (!blueprint) {
        for (const ContentError& error : errors) log::error(error.text());
        lastErrors_ = std::move(errors);
        return std::nullopt;
    }
    // The builder shares ownership of the blueprint, so it can run after this call returns; the
    // database is held by reference and must outlive it.
    return SceneBuilder([blueprint, &database = database_](Scene& scene) {
        buildBlueprint(*blueprint, scene, nullptr, database);
    });
}

}  // namespace engine
