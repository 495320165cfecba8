// kestrel: starts the game. Headless runs step a fixed number of frames at a fixed frame time,
// which is how tests and tools drive the whole game.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/assets/check_content.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preferences.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

size_t countObjects(const engine::Scene& scene) {
    size_t count = 0;
    auto visit = [&](auto& self, const engine::GameObject& object) -> void {
        ++count;
        const engine::Transform& t = object.transform();
        for (size_t i = 0; i < t.childCount(); ++i) self(self, t.child(i).gameObject());
    };
    for (const auto& root : scene.roots()) visit(visit, *root);
    return count;
}

// Every module's content types (components and assets that scene and asset files may name).
// Each module has one registration function; add its call here when the module arrives.
void registerContentTypes(engine::TypeRegistry& types) { (void)types; }

// `kestrel check-content [DIR]`: every error on its own line, then a summary; fails on any error.
int checkContent(const std::string& folder) {
    registerContentTypes(engine::TypeRegistry::global());
    engine::ContentCheck check = engine::checkContent(folder);
    for (const engine::ContentError& error : check.errors) std::printf("%s\n", error.text().c_str());
    if (!check.ok()) {
        std::printf("check-content: %zu error%s in %s\n", check.errors.size(), check.errors.size() == 1 ? "" : "s",
                    folder.c_str());
        return 1;
    }
    std::printf("check-content: %s is fine (%d assets, %d templates, %d scenes)\n", folder.c_str(), check.assets,
                check.templates, check.scenes);
    return 0;
}

int run(const app::CommandLine& options) {
    engine::DataFolder dataFolder = engine::resolveDataFolder(options.dataDir);
    if (!dataFolder.ok()) engine::log::warning("Data folder unavailable: " + dataFolder.error);
    engine::Preferences preferences(dataFolder.path);
    engine::JsonLinesAnalytics analytics(dataFolder.path);
    engine::setAnalytics(&analytics);

    engine::Engine engine;
    engine::Input input;
    engine::InputSystem inputSystem(input);
    engine::setInput(&input);
    engine.addSystem(&inputSystem);

    std::unique_ptr<engine::ScriptedInput> script;
    if (options.inputScript) {
        engine::ScriptedInputLoad loaded = engine::loadScriptedInput(*options.inputScript);
        if (!loaded.ok()) {
            std::fprintf(stderr, "kestrel: %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::make_unique<engine::ScriptedInput>(std::move(loaded.input));
        input.setSource(script.get());
    }

    if (!options.headless) {
        engine::log::info("No window backend is built yet: running headless");
    }
    for (int frame = 0; frame < options.frames; ++frame) engine.runFrame(kHeadlessFrameTime);

    std::printf("kestrel: %d frames, %.2f s game time, scene '%s', %zu objects\n", options.frames,
                engine.time().time, engine.scene().name().c_str(), countObjects(engine.scene()));
    engine::setInput(nullptr);
    engine::setAnalytics(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kestrel: %s\n%s", parsed.error.c_str(), app::usage());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    if (parsed.options.command == app::Command::CheckContent) return checkContent(parsed.options.contentDir);
    return run(parsed.options);
}
