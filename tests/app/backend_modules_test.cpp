// The real backends are modules only the kestrel executable can load. A program without them (this
// test program: none lies beside it, and it exports no engine for one to use) asking for sound runs
// silent and says why once; asking for a window is refused, naming the module, without a crash.
#include <gtest/gtest.h>

#include <string>

#include "app/wiring/services.h"
#include "engine/backends/modules/backend_module.h"
#include "engine/backends/modules/display.h"
#include "engine/core/log.h"

namespace {

TEST(BackendModules, WithoutTheSoundModuleTheGameRunsSilentAndSaysWhy) {
    engine::log::Capture log;
    app::ServiceOptions options;
    options.audio = app::ServiceOptions::Audio::Device;
    options.analytics = app::ServiceOptions::Analytics::Off;
    options.physics = false;
    const std::unique_ptr<app::Services> services = app::buildServices(options);
    ASSERT_NE(services->silentAudio(), nullptr);
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.containsPrefix("Audio: no audio device, running silent (the sound module cannot be loaded: "));
    EXPECT_NE(log.messages()[0].text.find("libkestrel_openal.so"), std::string::npos);
}

TEST(BackendModules, WithoutTheWindowModuleNoWindowOpens) {
    const std::string problem = engine::displayModuleProblem();
    EXPECT_EQ(problem.rfind("the window module cannot be loaded: ", 0), 0u) << problem;
    EXPECT_NE(problem.find("libkestrel_sdl_gl.so"), std::string::npos) << problem;
    std::string error;
    EXPECT_EQ(engine::openDisplay({}, error), nullptr);
    EXPECT_EQ(error, problem);
}

TEST(BackendModules, AnEntryIsOnlyLookedUpInALoadedModule) {
    engine::BackendModule module;
    std::string error;
    EXPECT_FALSE(module.load("kestrel_no_such_module", error));
    EXPECT_NE(error.find((engine::BackendModule::folder() / "libkestrel_no_such_module.so").string()), std::string::npos)
        << error;
    EXPECT_EQ(module.entry("kestrel_open_audio", error), nullptr);
    EXPECT_EQ(error, "no module is loaded");
}

}  // namespace
