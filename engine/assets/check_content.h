#pragma once
// The content check (`kestrel check-content [DIR]`): reads every asset, template and scene under
// a content folder and reports every error found, without building anything.
#include <filesystem>

#include "engine/assets/content_error.h"
#include "engine/assets/type_registry.h"

namespace engine {

struct ContentCheck {
    ContentErrors errors;  // by file, in path order
    int assets = 0;
    int templates = 0;
    int scenes = 0;

    bool ok() const { return errors.empty(); }
};

ContentCheck checkContent(const std::filesystem::path& folder, const TypeRegistry& registry = TypeRegistry::global());

}  // namespace engine
