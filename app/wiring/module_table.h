#pragma once
// The module table: every module (engine or game folder) whose types content may name, each with
// its one registration function. The app, the tests and `check-content` all fill their type
// registry from it, so a module added here is known everywhere at once.
#include <span>

namespace engine {
class TypeRegistry;
}

namespace app {

struct Module {
    const char* name;  // the module's folder, as in "engine/render"
    void (*registerTypes)(engine::TypeRegistry& types);
};

std::span<const Module> modules();

// Registers every module's types in `types`, in table order.
void registerModuleTypes(engine::TypeRegistry& types);

}  // namespace app
