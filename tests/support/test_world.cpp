#include "tests/support/test_world.h"

#include "engine/math/random.h"

namespace testing_support {

TestWorld::TestWorld(uint64_t seed, float frameTime) : frameTime_(frameTime) {
    engine::sharedRandom().seed(seed);
    engine_.addSystem(&inputSystem_);
    engine_.addSystem(&audioSystem_);
}

TestWorld::TestWorld(WithPhysics, uint64_t seed, float frameTime) : TestWorld(seed, frameTime) {
    physics_ = std::make_unique<engine::PhysicsWorld>(engine_);  // joins the engine's frame itself
}

TestWorld::~TestWorld() = default;

engine::GameObject* TestWorld::create(const std::string& name, engine::GameObject* parent) {
    return engine_.scene().createObject(name, parent ? &parent->transform() : nullptr);
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.runFrame(frameTime_);
}

void TestWorld::runFor(double seconds) {
    const double end = engine_.time().unscaledTime + seconds - 1e-9;
    while (engine_.time().unscaledTime < end) engine_.runFrame(frameTime_);
}

}  // namespace testing_support
