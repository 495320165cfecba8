// The demo level as the game runs it: one frame of simulation (input, fixed steps with physics,
// every component's hooks, sound bookkeeping; nothing drawn), and one frame drawn at 1280x720
// into an offscreen window with the software GL driver (also with a crowd of 30 walking skinned
// figures); and a change of scene into it. LP_NUM_THREADS=2 stands for a weak device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/content_folder.h"
#include "app/wiring/services.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/backends/sdl_gl/gl_window.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/scratch_folder.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// The app's wiring with silent sound and no input, playing a new game in a scratch folder.
struct DemoLevel {
    std::string content = app::findContentFolder({});
    engine::ScratchFolder data;
    engine::log::Capture quiet{true};
    std::unique_ptr<app::Services> services = app::buildServices(options(content, data.path()));
    engine::Engine& engine = services->engine();
    std::unique_ptr<engine::AssetDatabase> database =
        std::make_unique<engine::AssetDatabase>(content, services->types());
    std::unique_ptr<engine::SceneManager> scenes;

    static app::ServiceOptions options(const std::string& content, const std::filesystem::path& dataFolder) {
        app::ServiceOptions wiring;
        wiring.contentFolder = content;
        wiring.dataFolder = dataFolder;
        wiring.audio = app::ServiceOptions::Audio::Silent;
        wiring.analytics = app::ServiceOptions::Analytics::Off;
        return wiring;
    }

    bool load() {
        scenes = std::make_unique<engine::SceneManager>(engine, *database);
        engine.loadScene("Platformer Level");
        if (!engine.loadPendingScene()) return false;
        for (int i = 0; i < 60; ++i) engine.runFrame(kFrameTime);  // past the first second's settling
        return true;
    }
};

void BM_DemoLevelSimulation(benchmark::State& state) {
    DemoLevel level;
    if (!level.load()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    for (auto _ : state) level.engine.runFrame(kFrameTime);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DemoLevelSimulation)->Unit(benchmark::kMicrosecond);

// A change of scene into the demo level, as the scene changer makes it once the wipe covers:
// the running level is unloaded, the level is built again from its (already read) content and
// its first frame runs, starts included.
void BM_SceneChange(benchmark::State& state) {
    DemoLevel level;
    if (!level.load()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    int loads = 0;
    const int listener = level.engine.addSceneLoadedListener([&loads](engine::Scene&) { ++loads; });
    for (auto _ : state) {
        level.engine.loadScene("Platformer Level");
        level.engine.runFrame(kFrameTime);
    }
    level.engine.removeSceneLoadedListener(listener);
    if (loads != static_cast<int>(state.iterations()) || level.engine.scene().name() != "Platformer Level") {
        state.SkipWithError("a change did not land in the demo level");
    }
    state.counters["objects"] = static_cast<double>(level.engine.scene().roots().size());
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

// The same change the first time the game makes it: the content is read afresh (a new asset
// database), so the level's file and templates are parsed and checked before the build.
void BM_SceneChangeFirstTime(benchmark::State& state) {
    DemoLevel level;
    if (!level.load()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    // The running level holds the assets of the database it came from: every database stays.
    std::vector<std::unique_ptr<engine::AssetDatabase>> databases;
    for (auto _ : state) {
        state.PauseTiming();
        level.scenes.reset();
        databases.push_back(std::move(level.database));
        level.database = std::make_unique<engine::AssetDatabase>(level.content, level.services->types());
        level.scenes = std::make_unique<engine::SceneManager>(level.engine, *level.database);
        state.ResumeTiming();
        level.engine.loadScene("Platformer Level");
        level.engine.runFrame(kFrameTime);
    }
    if (level.engine.scene().name() != "Platformer Level") state.SkipWithError("the change did not land in the demo level");
}
BENCHMARK(BM_SceneChangeFirstTime)->Unit(benchmark::kMillisecond)->Iterations(30);

// A walking figure's animator, for the crowd.
engine::AnimatorController& walkerController() {
    static engine::AnimatorController controller;
    if (controller.states.empty()) {
        engine::AnimatorController::State walk;
        walk.name = "Walk";
        walk.clip = "figure.glb#walk";
        walk.loop = true;
        controller.states = {walk};
    }
    return controller;
}

// Draws the demo level at 1280x720, with `crowd` walking skinned figures added on the start
// ledge around the boy (in the sun's shadows, as the level has them, with its particles and HUD).
void drawDemoLevel(benchmark::State& state, int crowd) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions windowOptions;
    windowOptions.width = 1280;
    windowOptions.height = 720;
    windowOptions.hidden = true;
    windowOptions.resizable = false;
    windowOptions.vsync = false;
    std::string error;
    std::unique_ptr<engine::GlWindow> window = engine::GlWindow::open(windowOptions, error);
    if (!window) {
        state.SkipWithError(("no offscreen window: " + error).c_str());
        return;
    }
    engine::RendererOptions rendererOptions;
    rendererOptions.fontFile = app::findContentFolder({}) + "/fonts/DejaVuSans.ttf";
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::create(*window, rendererOptions, error);
    if (!renderer) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    DemoLevel level;  // goes before the renderer and the window
    level.engine.addSystem(renderer.get());
    if (!level.load()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    for (int i = 0; i < crowd; ++i) {
        engine::GameObject* figure = level.engine.scene().createObject("Walker");
        // Six rows of five on the ledge (its top at y 0), around where the boy starts.
        figure->transform().setPosition({-15.0f + 1.6f * static_cast<float>(i % 6), 0.0f, -3.0f + 1.4f * static_cast<float>(i / 6)});
        figure->transform().setEulerAngles({0.0f, 37.0f * static_cast<float>(i), 0.0f});
        auto* skinned = figure->addComponent<engine::SkinnedMeshRenderer>();
        if (!skinned->setModel("figure.glb")) {
            state.SkipWithError("figure.glb did not load");
            return;
        }
        auto* animator = figure->addComponent<engine::Animator>();
        animator->setController(&walkerController());
        animator->evaluate(0.07f * static_cast<float>(i));  // out of step with each other
    }
    for (int i = 0; i < 2; ++i) level.engine.runFrame(kFrameTime);
    // The driver may still hold the settling frames: they are loading, not the frame measured.
    window->waitForDrawing();
    // Each frame is drawn into the window and presented; waiting for the driver to finish it
    // counts the drawing itself, not only handing it over.
    for (auto _ : state) {
        level.engine.runFrame(kFrameTime);
        window->waitForDrawing();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const engine::GlRenderer::FrameStats& drawn = renderer->lastFrameStats();
    state.counters["cameras"] = drawn.cameras;
    state.counters["meshDraws"] = drawn.meshDraws;
    state.counters["shadowCasters"] = drawn.shadowCasters;
    state.counters["particles"] = drawn.particles;
    state.counters["glyphs"] = drawn.glyphs;
    state.counters["graded"] = drawn.colorGraded ? 1 : 0;
    state.SetLabel(window->glDescription());
}

void BM_DemoLevelDraw(benchmark::State& state) { drawDemoLevel(state, 0); }
// The software driver draws on threads of its own: real time is what a player waits.
BENCHMARK(BM_DemoLevelDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level with 30 walking figures: the target is 60 frames a second with LP_NUM_THREADS=2.
void BM_DemoLevelDrawCrowd(benchmark::State& state) { drawDemoLevel(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_DemoLevelDrawCrowd)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
