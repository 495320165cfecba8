/*
 * Walks a content folder in three passes (assets, templates, scenes), loads or compiles the .json
 * files it finds and gathers the errors into one list. One AssetDatabase, local to the call,
 * serves all three passes. Misplaced assets and repeated save ids are reported here directly, the
 * database is asked for its own errors once at the end, and scene errors collect in a separate
 * list passed to each compile.
 */
#include "engine/assets/check_content.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/quoted.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Content paths of the .json files under `folder` ("enemies/grunt" for enemies/grunt.json), sorted.
std::vector<std::string> contentFiles(const fs::path& folder, bool recursive) {
    std::vector<std::string> paths;
    std::error_code error;
    // A missing folder gives an empty list, so content without scenes, say, just counts zero of
    // them.
    if (!fs::is_directory(folder, error)) return paths;
    auto add = [&](const fs::directory_entry& entry) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") return;
        fs::path relative = fs::relative(entry.path(), folder, error);
        relative.replace_extension();
        // generic_string() puts '/' between folders on every platform, which the search for the
        // kind's folder in checkContent relies on.
        paths.push_back(relative.generic_string());
    };
    if (recursive) {
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) add(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(folder, error)) add(entry);
    }
    // Directories are walked in no fixed order; sorting also settles which of two assets sharing
    // an id counts as the first.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

ContentCheck checkContent(const fs::path& folder, const TypeRegistry& registry) {
    ContentCheck check;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        check.errors.push_back({folder.generic_string(), "", "no such content folder"});
        return check;
    }
    AssetDatabase database(folder, registry);
    database.setLogErrors(false);

    // Assets live in one folder per kind; each kind must be registered. Ids that reach the save
    // file must be unique within their kind, or two assets would share one saved record.
    std::map<std::string, std::map<std::string, std::string>> saveIds;  // kind -> id -> first path
    const fs::path assets = folder / "assets";
    for (const std::string& path : contentFiles(assets, true)) {
        ++check.assets;
        const size_t slash = path.find('/');
        if (slash == std::string::npos) {
            check.errors.push_back({database.displayPath("assets", path), "", "an asset file belongs in its kind's folder"});
        } else if (!registry.asset(path.substr(0, slash))) {
            check.errors.push_back({database.displayPath("assets", path), "",
                                    "no asset kind " + quoteValue(path.substr(0, slash)) + " is registered"});
        } else if (const Asset* asset = database.loadAsset(path)) {
            // The branch above has already ruled out an unregistered kind, so this lookup finds
            // one.
            const AssetType& type = *registry.asset(path.substr(0, slash));
            const std::string id = type.saveId(*asset);
            if (!type.hasSaveId() || id.empty()) continue;
            // emplace keeps an existing entry, so if a, b and c share an id, b and c are both
            // reported against a.
            auto [first, added] = saveIds[type.kind()].emplace(id, path);
            if (!added) {
                check.errors.push_back({database.displayPath("assets", path), type.saveIdField(),
                                        "the id " + quoteValue(id) + " is already used by " +
                                            database.displayPath("assets", first->second)});
            }
        }
    }
    for (const std::string& path : contentFiles(folder / "templates", true)) {
        ++check.templates;
        database.loadTemplate(path);
    }
    ContentErrors sceneErrors;
    for (const std::string& name : contentFiles(folder / "scenes", false)) {
        ++check.scenes;
        database.compileScene(name, sceneErrors);
    }
    // Fetched after the scene pass, so that errors the database gathers while scenes compile are
    // included.
    ContentErrors fileErrors = database.errors();
    check.errors.insert(check.errors.end(), fileErrors.begin(), fileErrors.end());
    check.errors.insert(check.errors.end(), sceneErrors.begin(), sceneErrors.end());
    // Stable, so errors of one file keep the order they were added in: those found here, the
    // database's, then the scenes'.
    std::stable_sort(check.errors.begin(), check.errors.end(),
                     [](const ContentError& a, const ContentError& b) { return a.file < b.file; });
    return check;
}

}  // namespace engine
