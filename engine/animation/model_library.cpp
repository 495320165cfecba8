/*
 * Turns the model and clip names content uses into shared glTF data. A clip request splits its
 * name at the '#', asks the model lookup for the part before it and searches that model for the
 * rest. The model lookup checks the name, joins it to the installed mesh folder and answers from a
 * process-wide map keyed by the resulting path. A failure is returned as null with the reason in
 * the caller's string, which the content check hands to its read context.
 */
#include "engine/animation/model_library.h"

#include <map>

#include "engine/assets/asset_database.h"
#include "engine/assets/quoted.h"
#include "engine/assets/read_context.h"

namespace engine {

ServiceSlot<const std::filesystem::path>& ModelLibrary::meshFolderSlot() {
    static ServiceSlot<const std::filesystem::path> slot("mesh folder");
    return slot;
}

bool ModelLibrary::isModelName(std::string_view name) {
    // The comparison is case-sensitive: "figure.GLB" is refused.
    const std::filesystem::path extension = std::filesystem::path(name).extension();
    return extension == ".glb" || extension == ".gltf";
}

std::shared_ptr<const GltfModel> ModelLibrary::model(std::string_view name, std::string& error) {
    const std::string text(name);
    // A path inside the mesh folder only: content never reaches outside it.
    if (!isContentPath(text) || !isModelName(text)) {
        error = "the model " + quoteValue(text) + " is not a .glb or .gltf file in the mesh folder";
        return nullptr;
    }
    const std::filesystem::path& folder = meshFolderSlot().get();
    const std::filesystem::path file = folder / std::filesystem::path(text);
    // Failures are remembered too: a broken file is reported the same way every time it is named.
    static std::map<std::filesystem::path, GltfLoad> loaded;
    auto known = loaded.find(file);
    if (known == loaded.end()) {
        std::error_code missing;
        // An absent file returns before anything is stored, so it is looked for again on the next
        // request. The error_code overload reports a failed lookup as false instead of throwing.
        if (!std::filesystem::is_regular_file(file, missing)) {
            error = "no model file " + quoteValue(text) + " in the mesh folder (" + folder.generic_string() + ")";
            return nullptr;
        }
        known = loaded.emplace(file, GltfModel::load(file, text)).first;
    }
    if (!known->second.ok()) error = known->second.error;
    return known->second.model;
}

std::shared_ptr<const AnimationClip> ModelLibrary::clip(std::string_view name, std::string& error) {
    // The last '#' splits the name, so "a#b.glb#walk" means clip "walk" of "a#b.glb".
    // "figure.glb#" is refused here; "#walk" passes and fails in the model lookup, whose name is
    // then empty.
    const size_t mark = name.rfind('#');
    if (mark == std::string_view::npos || mark + 1 == name.size()) {
        error = "the clip " + quoteValue(std::string(name)) + " is not written as model#clip (\"figure.glb#walk\")";
        return nullptr;
    }
    const std::shared_ptr<const GltfModel> model = ModelLibrary::model(name.substr(0, mark), error);
    if (!model) return nullptr;
    const std::string_view clipName = name.substr(mark + 1);
    std::shared_ptr<const AnimationClip> found = model->clip(clipName);
    if (!found) {
        std::string names;
        for (const auto& c : model->clips()) names += (names.empty() ? "" : ", ") + c->name();
        error = model->name() + ": no clip " + quoteValue(std::string(clipName)) + "; clips: " + (names.empty() ? "(none)" : names);
    }
    return found;
}

void ModelLibrary::checkModelName(const std::string& name, ReadContext& context) {
    std::string error;
    if (!name.empty() && !model(name, error)) context.error(error);
}

}  // namespace engine
