/*
 * Looks up the window module's entry on first use and opens displays through it. The result is
 * static, so a failed load is remembered and its reason given again on each call.
 */
#include "engine/backends/modules/display.h"

#include "engine/backends/modules/backend_module.h"

namespace engine {
namespace {

// The module's entry, loaded on first use; nullptr with the reason when it cannot be.
OpenDisplayEntry displayEntry(std::string& error) {
    static std::string problem;
    static OpenDisplayEntry entry = [] {
        BackendModule module;
        if (!module.load("kestrel_sdl_gl", problem)) return OpenDisplayEntry{nullptr};
        return reinterpret_cast<OpenDisplayEntry>(module.entry(kOpenDisplayEntry, problem));
    }();
    if (!entry) error = "the window module cannot be loaded: " + problem;
    return entry;
}

}  // namespace

// Triggers the load if none was tried yet. displayEntry writes `error` only on failure, so an
// empty answer means the entry was found.
std::string displayModuleProblem() {
    std::string error;
    displayEntry(error);
    return error;
}

std::unique_ptr<Display> openDisplay(const DisplayOptions& options, std::string& error) {
    OpenDisplayEntry entry = displayEntry(error);
    if (!entry) return nullptr;
    return std::unique_ptr<Display>(entry(options, error));
}

}  // namespace engine
