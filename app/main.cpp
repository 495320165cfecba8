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
#include "app/content_folder.h"
#include "app/output_folder.h"
#include "app/run_report.h"
#include "app/save_tool.h"
#include "app/session_input.h"
#include "app/state_digest.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/check_content.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/png_file.h"
#include "engine/backends/modules/display.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/scratch_folder.h"
#include "engine/render/screen.h"
#include "engine/ui/sprite_sheet.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// A run without --scene starts as the game does: the wait screen, then the title screen or the
// saved game.
constexpr const char* kDefaultScene = "Wait";

// Every file the run will write, checked before any frame runs (empty: all can be written).
std::string outputProblems(const app::CommandLine& options) {
    for (const std::optional<std::string>* file : {&options.screenshot, &options.record, &options.report}) {
        if (*file) {
            if (std::string problem = app::outputFolderProblem(**file); !problem.empty()) return problem;
        }
    }
    return {};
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
std::unique_ptr<engine::Display> openDisplay(const app::CommandLine& options, std::string& error) {
    const bool offscreen = options.headless;
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::DisplayOptions displayOptions;
    displayOptions.width = options.width;
    displayOptions.height = options.height;
    displayOptions.hidden = offscreen;
    displayOptions.resizable = !offscreen;
    displayOptions.vsync = !offscreen;
    displayOptions.drawsToWindow = !offscreen;
    displayOptions.fontFile = options.contentDir + "/fonts/DejaVuSans.ttf";
    return engine::openDisplay(displayOptions, error);
}

int run(const app::CommandLine& options) {
    if (const std::string problem = outputProblems(options); !problem.empty()) {
        std::fprintf(stderr, "kestrel: %s\n", problem.c_str());
        return 2;
    }
    app::LogCounter logCounter;
    // Headless, scripted, recorded and random-player runs play a new game in a scratch folder
    // (unless --data-dir names one): they never read or change the player's progress, and a
    // replay starts from the same new game its recording did.
    std::optional<engine::ScratchFolder> scratch;
    std::optional<std::string> dataDir = options.dataDir;
    if (!dataDir && app::playsANewGame(options)) {
        scratch.emplace();
        if (!scratch->path().empty()) dataDir = scratch->path().string();
    }
    engine::DataFolder dataFolder = engine::resolveDataFolder(dataDir);
    if (!dataFolder.ok()) engine::log::warning("Data folder unavailable: " + dataFolder.error);
    const std::unique_ptr<app::Services> services = app::buildServices(app::serviceOptionsFor(options, dataFolder.path));
    engine::Engine& engine = services->engine();
    engine::Input& input = services->input();

    // --scene NAME: the content's scene, through the scene manager (which stays the engine's loader).
    const std::string sceneName = options.scene.value_or(kDefaultScene);
    auto database = std::make_unique<engine::AssetDatabase>(options.contentDir, services->types());
    auto scenes = std::make_unique<engine::SceneManager>(engine, *database);
    // The icons of every label's sprite tags.
    std::optional<engine::ScopedService<const engine::SpriteSheet>> spriteSheet;
    if (const auto* sheet = database->load<engine::SpriteSheet>(engine::SpriteSheet::kDefaultPath)) {
        spriteSheet.emplace(engine::SpriteSheet::defaultSlot(), *sheet);
    }
    app::RunTally tally;
    tally.sceneFlow.attach(engine);
    engine.loadScene(sceneName);
    if (!engine.loadPendingScene()) {
        std::fprintf(stderr, "kestrel: scene '%s' could not be loaded from %s (see the log above)\n", sceneName.c_str(),
                     options.contentDir.c_str());
        return 2;
    }
    if (engine.scene().roots().empty()) engine::log::warning("Scene '" + sceneName + "' is empty: it has no objects yet");
    tally.observe(engine.scene());

    // Headless runs without a picture need no window, SDL or GL at all.
    std::unique_ptr<engine::Display> display;
    if (!options.headless || options.screenshot) {
        // A window module that is missing or does not load is a broken build, not a machine without a display.
        if (const std::string problem = engine::displayModuleProblem(); !problem.empty()) {
            std::fprintf(stderr, "kestrel: %s\n", problem.c_str());
            return 2;
        }
        std::string error;
        display = openDisplay(options, error);
        if (!display) {
            std::fprintf(stderr, "kestrel: no window: %s\n", error.c_str());
            return 2;
        }
        engine.addSystem(&display->drawing());
    }
    // Input: the window, a script or recorded session, the random player; recorded on request.
    std::string inputError;
    std::unique_ptr<app::SessionInput> session =
        app::SessionInput::create(options, options.headless ? nullptr : &display->input(), inputError);
    if (!session) {
        std::fprintf(stderr, "kestrel: %s\n", inputError.c_str());
        return 2;
    }
    input.setSource(session->source());

    int frames = 0;
    if (options.headless) {
        const int frameCount = options.framesGiven ? options.frames : session->naturalFrameCount(kHeadlessFrameTime).value_or(options.frames);
        for (; frames < frameCount; ++frames) {
            // Only the last frame is drawn, offscreen, into the picture.
            if (display && frames == frameCount - 1) display->captureNextFrame(options.width, options.height);
            engine.runFrame(session->beginFrame(frames, kHeadlessFrameTime));
            logCounter.tally();
            tally.observe(engine.scene());
        }
        if (display) {
            const engine::RgbaImage picture = frameCount > 0 ? display->capturedImage()
                                                                 : display->renderToImage(options.width, options.height);
            std::string error;
            if (!engine::writePng(*options.screenshot, picture, error)) {
                std::fprintf(stderr, "kestrel: %s\n", error.c_str());
                return 1;
            }
        }
    } else {
        // Real time until the window asks to quit, at the frame rate the game asks for (about 60
        // when it asks for none; some drivers claim vsync and do not wait, so the loop paces
        // itself as well).
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!display->quitRequested() && !session->finished()) {
            const auto now = Clock::now();
            engine.runFrame(session->beginFrame(frames, std::chrono::duration<float>(now - last).count()));
            logCounter.tally();
            tally.observe(engine.scene());
            last = now;
            ++frames;
            const int framesPerSecond = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
            std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / framesPerSecond));
        }
    }

    std::printf("kestrel: %d frames, %.2f s game time, scene '%s', %zu objects\n", frames, engine.time().time,
                engine.scene().name().c_str(), app::countObjects(engine.scene()));
    std::printf("kestrel: state digest %s\n", app::digestState(engine.scene()).hex().c_str());
    int status = 0;
    std::string writeError;
    if (!session->finish(writeError)) {
        std::fprintf(stderr, "kestrel: the recording was not written: %s\n", writeError.c_str());
        status = 1;
    }
    if (options.report && !app::writeRunReport(*options.report, app::runReport(engine, frames, logCounter, tally), writeError)) {
        std::fprintf(stderr, "kestrel: the report was not written: %s\n", writeError.c_str());
        status = 1;
    }
    return status;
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
    parsed.options.contentDir = app::findContentFolder(parsed.options.contentDir);
    if (parsed.options.command == app::Command::CheckContent) return checkContent(parsed.options.contentDir);
    return run(parsed.options);
}
