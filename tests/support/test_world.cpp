/*
 * Builds a headless game world and drives it by hand. Every constructor ends in the one taking
 * Options, which wires silent audio, captured analytics and scripted input through
 * app::buildServices. Afterwards step and runFor advance the engine with the same fixed frame
 * time, so runs are repeatable.
 */
#include "tests/support/test_world.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path sourceContentFolder() {
    const char* source = std::getenv("KESTREL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

namespace {

// Leaves both folders unset, so these worlds read no content and keep no save file.
TestWorld::Options plain(bool physics, uint64_t seed, float frameTime) {
    TestWorld::Options options;
    options.physics = physics;
    options.seed = seed;
    options.frameTime = frameTime;
    return options;
}

}  // namespace

TestWorld::TestWorld(uint64_t seed, float frameTime) : TestWorld(plain(false, seed, frameTime)) {}

TestWorld::TestWorld(WithPhysics, uint64_t seed, float frameTime) : TestWorld(plain(true, seed, frameTime)) {}

TestWorld::TestWorld(const Options& options) : frameTime_(options.frameTime) {
    app::ServiceOptions wiring;
    wiring.dataFolder = options.dataFolder;
    wiring.contentFolder = options.contentFolder;
    wiring.audio = app::ServiceOptions::Audio::Silent;
    wiring.analytics = app::ServiceOptions::Analytics::Captured;
    wiring.physics = options.physics;
    wiring.randomSeed = options.seed;
    services_ = app::buildServices(wiring);
    // The input keeps using script_, which is declared before services_ and so outlives it on
    // destruction.
    services_->input().setSource(&script_);
}

TestWorld::~TestWorld() = default;

TestWorld::Options TestWorld::withContent() {
    Options options;
    options.physics = true;
    options.contentFolder = sourceContentFolder();
    return options;
}

engine::GameObject* TestWorld::create(const std::string& name, engine::GameObject* parent) {
    return engine().scene().createObject(name, parent ? &parent->transform() : nullptr);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine().runFrame(frameTime_);
}

void TestWorld::runFor(double seconds) {
    // Unscaled time lets the loop end even if the game is paused. The small tolerance avoids an
    // extra frame when rounding leaves the sum just short.
    const double end = engine().time().unscaledTime + seconds - 1e-9;
    while (engine().time().unscaledTime < end) engine().runFrame(frameTime_);
}

}  // namespace testing_support
