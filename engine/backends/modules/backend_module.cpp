#include "engine/backends/modules/backend_module.h"

#include <dlfcn.h>

#include <system_error>

namespace engine {

std::filesystem::path BackendModule::folder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool BackendModule::load(const std::string& name, std::string& error) {
    const std::filesystem::path file = folder() / ("lib" + name + ".so");
    // Every symbol is bound now, so a module that does not fit its executable fails here, named,
    // instead of in the middle of a frame. A second load of the same file finds the first.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* reason = dlerror();
        error = reason ? reason : file.string() + ": cannot be loaded";
        return false;
    }
    return true;
}

void* BackendModule::entry(const char* symbol, std::string& error) const {
    if (!handle_) {
        error = "no module is loaded";
        return nullptr;
    }
    dlerror();
    void* found = dlsym(handle_, symbol);
    if (!found) {
        const char* reason = dlerror();
        error = reason ? reason : std::string(symbol) + ": not in the module";
    }
    return found;
}

}  // namespace engine
