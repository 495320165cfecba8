// kestrel: starts the game. Headless runs step a fixed number of frames at a fixed frame time,
// which is how tests and tools drive the whole game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/save_tool.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/check_content.h"
#include "engine/assets/scene_manager.h"
#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/backends/sdl_gl/gl_window.h"
#include "engine/backends/sdl_gl/png_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/data_folder.h"
#include "engine/render/screen.h"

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

// `kestrel check-content [DIR]`: every error on its own line, then a summary; fails on any error.
int checkContent(const std::string& folder) {
    // Sound assets name their clips by file and mesh filters their OBJ files: the check reads them
    // from this content's folder.
    const std::unique_ptr<app::Services> services = app::buildServices(app::checkContentServiceOptions(folder));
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

// The window and its renderer: a real window to play in, or, for a headless run that wants a
// picture, a hidden offscreen one (SDL_VIDEODRIVER=offscreen unless the caller chose a driver).
struct Display {
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

std::optional<Display> openDisplay(const app::CommandLine& options, std::string& error) {
    const bool offscreen = options.headless;
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = offscreen;
    windowOptions.resizable = !offscreen;
    windowOptions.vsync = !offscreen;
    Display display;
    display.window = engine::GlWindow::open(windowOptions, error);
    if (!display.window) return std::nullopt;
    engine::RendererOptions rendererOptions;
    rendererOptions.fontFile = options.contentDir + "/fonts/DejaVuSans.ttf";
    display.renderer = engine::GlRenderer::create(*display.window, rendererOptions, error);
    if (!display.renderer) return std::nullopt;
    display.renderer->setDrawsToWindow(!offscreen);
    return display;
}

// Scripted input with the screen's size reported first, so scripted touches and drawing agree.
class SizedScript final : public engine::InputSource {
public:
    explicit SizedScript(engine::InputSource& script) : script_(script) {}
    void poll(double unscaledTime, engine::InputEvents& out) override {
        if (first_) out.push_back(engine::InputEvent::screenSize(engine::Screen::width(), engine::Screen::height()));
        first_ = false;
        script_.poll(unscaledTime, out);
    }

private:
    engine::InputSource& script_;
    bool first_ = true;
};

int run(const app::CommandLine& options) {
    engine::DataFolder dataFolder = engine::resolveDataFolder(options.dataDir);
    if (!dataFolder.ok()) engine::log::warning("Data folder unavailable: " + dataFolder.error);
    const std::unique_ptr<app::Services> services = app::buildServices(app::serviceOptionsFor(options, dataFolder.path));
    engine::Engine& engine = services->engine();
    engine::Input& input = services->input();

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

    // --scene NAME: the content's scene, through the scene manager (which stays the engine's loader).
    std::unique_ptr<engine::AssetDatabase> database;
    std::unique_ptr<engine::SceneManager> scenes;
    if (options.scene) {
        database = std::make_unique<engine::AssetDatabase>(options.contentDir);
        scenes = std::make_unique<engine::SceneManager>(engine, *database);
        engine.loadScene(*options.scene);
        if (!engine.loadPendingScene()) {
            std::fprintf(stderr, "kestrel: scene '%s' could not be loaded (see the log above)\n", options.scene->c_str());
            return 2;
        }
    }

    // Headless runs without a picture need no window, SDL or GL at all.
    std::optional<Display> display;
    std::unique_ptr<SizedScript> sizedScript;
    if (!options.headless || options.screenshot) {
        std::string error;
        display = openDisplay(options, error);
        if (!display) {
            std::fprintf(stderr, "kestrel: no window: %s\n", error.c_str());
            return 2;
        }
        engine.addSystem(display->renderer.get());
        if (script) {
            sizedScript = std::make_unique<SizedScript>(*script);
            input.setSource(sizedScript.get());
        } else if (!options.headless) {
            input.setSource(display->window.get());
        }
    }

    int frames = 0;
    if (options.headless) {
        for (; frames < options.frames; ++frames) {
            // Only the last frame is drawn, offscreen, into the picture.
            if (display && frames == options.frames - 1) display->renderer->captureNextFrame(options.width, options.height);
            engine.runFrame(kHeadlessFrameTime);
        }
        if (display) {
            const engine::RgbaImage picture = options.frames > 0 ? display->renderer->capturedImage()
                                                                 : display->renderer->renderToImage(options.width, options.height);
            std::string error;
            if (!engine::writePng(*options.screenshot, picture, error)) {
                std::fprintf(stderr, "kestrel: %s\n", error.c_str());
                return 1;
            }
        }
    } else {
        // Real time until the window asks to quit, at most about 60 frames a second (some drivers
        // claim vsync and do not wait, so the loop paces itself as well).
        using Clock = std::chrono::steady_clock;
        constexpr auto kFramePeriod = std::chrono::microseconds(16667);
        auto last = Clock::now();
        while (!display->window->quitRequested()) {
            const auto now = Clock::now();
            engine.runFrame(std::chrono::duration<float>(now - last).count());
            last = now;
            ++frames;
            std::this_thread::sleep_until(now + kFramePeriod);
        }
    }

    std::printf("kestrel: %d frames, %.2f s game time, scene '%s', %zu objects\n", frames, engine.time().time,
                engine.scene().name().c_str(), countObjects(engine.scene()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // `kestrel save show FILE` / `kestrel save write FROM.json FILE`: the save-file tools.
    if (!arguments.empty() && arguments[0] == "save") return app::runSaveTool({arguments.begin() + 1, arguments.end()});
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
