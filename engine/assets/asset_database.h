#pragma once
// The game's content folder: assets (content/assets/<kind>/<id>.json), templates
// (content/templates/<path>.json) and scenes (content/scenes/<name>.json). Assets and templates
// are read once, on first use, and kept as long as the database lives (the whole process, in
// the game): two loads of one path give the same object. Asset-to-asset references resolve as
// the referring asset is read; an asset is registered before its fields are, so cycles are safe.
// A file with errors is refused whole; its errors are logged once, when it is first read.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/assets/content_error.h"
#include "engine/assets/read_context.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"

namespace engine {

struct Blueprint;

// A path such as "weapons/sword": '/'-separated names, none empty, "." or "..", no '\' or ':'.
// Content never reaches outside its folder.
bool isContentPath(std::string_view path);

// A template may place one that places another, and so on, this many deep at most.
inline constexpr size_t kMaximumTemplateNesting = 16;

class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path contentRoot, const TypeRegistry& registry = TypeRegistry::global());
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& root() const;
    const TypeRegistry& registry() const;
    // On by default; checks turn it off and report the errors themselves.
    void setLogErrors(bool log);

    // The asset at `path` ("weapons/sword"), or nullptr (logged) when it is missing, has errors or is no T.
    template <typename T>
    const T* load(std::string_view path) {
        const Asset* asset = loadAsset(path);
        const T* typed = dynamic_cast<const T*>(asset);
        if (asset && !typed) logWrongType(path);
        return typed;
    }
    const Asset* loadAsset(std::string_view path);
    // The template at `path` ("enemies/grunt"), or nullptr (logged) when it is missing or has errors.
    const Template* loadTemplate(std::string_view path);

    // Every error found so far in the asset and template files read, file by file.
    ContentErrors errors() const;

    // ---- For the content loaders (blueprints, scene manager, checks) ----

    // Reads {"asset": "kind/id"} or null; reports a fault to `context`.
    const Asset* readAssetValue(const ValueReader& value, const AssetKind& kind, ReadContext& context);
    // Reads {"template": "path"} or null. The template itself is read once the current load is done
    // (a template may name itself), so it may not be ready yet.
    const Template* readTemplateValue(const ValueReader& value, ReadContext& context);
    // The checked blueprint of a template that a file places, read now; nullptr with `problem`
    // set when it is missing, has errors, or places itself (a cycle).
    std::shared_ptr<const Blueprint> templateForPlacement(std::string_view path, std::string& problem);
    // Reads a template that is still waiting; true when it is ready.
    bool prepare(const Template& target);
    // Compiles and checks content/scenes/<name>.json; nullptr when `errors` got any.
    std::shared_ptr<const Blueprint> compileScene(std::string_view name, ContentErrors& errors);
    // "content/scenes/Hub.json": a file as error messages show it.
    std::string displayPath(std::string_view folder, std::string_view path) const;

private:
    struct State;
    class Entry;

    const Asset* findAsset(std::string_view path, std::string& problem);
    Template& templateSlot(std::string_view path);
    void compileTemplate(Template& target);
    void finishWaiting();
    void record(const std::string& file, ContentErrors errors);
    void logWrongType(std::string_view path) const;

    std::unique_ptr<State> state_;
};

}  // namespace engine
