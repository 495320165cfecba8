/*
 * Plays the same seeded, scripted session twice and compares a hash of where everything ended up.
 * The wandering components draw from the shared random generator for both movement and spawn
 * delays, so one draw out of order shifts what follows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Wanders with random turns, spawns and destroys objects on timers, and follows the finger:
// everything that could make two runs of one session differ.
class Wanderer : public Component {
public:
    void update() override {
        Vector3 step{sharedRandom().range(-1.0f, 1.0f), 0, sharedRandom().range(-1.0f, 1.0f)};
        if (input().touchCount() > 0) step = step + Vector3(input().getTouch(0).position.x * 0.001f, 0, 0);
        transform().setPosition(transform().position() + step * time().deltaTime);
    }
    void start() override { startRoutine(spawnLoop()); }
    Routine spawnLoop() {
        for (int i = 0;; ++i) {
            // The delay comes from the same generator as the steps in update, so the frame in
            // which a routine resumes also decides which numbers the wanderers get.
            co_await waitSeconds(sharedRandom().range(0.05f, 0.2f));
            GameObject* spawned = gameObject().scene().createObject("Spawn" + std::to_string(i));
            spawned->transform().setPosition(transform().position());
            // Destroys spawns 0, 3, 6 and so on, so the session covers removal as well as growth.
            if (i % 3 == 0) destroy(spawned);
        }
    }
};

// Walks the roots in order, so a changed order alters the digest, as does a position differing in
// its last bit.
uint64_t digestOf(const Scene& scene) {
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over names and raw position bits
    auto mix = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
    };
    for (const auto& root : scene.roots()) {
        mix(root->name().data(), root->name().size());
        Vector3 p = root->transform().position();
        mix(&p, sizeof p);
    }
    return digest;
}

uint64_t runSession() {
    TestWorld world(777);
    world.script().swipe(0.5, 1.0, {100, 100}, {900, 300});
    for (int i = 0; i < 3; ++i) world.create("W" + std::to_string(i))->addComponent<Wanderer>();
    world.runFor(3.0);
    return digestOf(world.scene());
}

}  // namespace

TEST(Determinism, TheSameScriptedSessionEndsInTheSameState) {
    // Both runs share one process, so state leaking from the first into the second would show; no
    // fixed digest is expected.
    const uint64_t first = runSession();
    EXPECT_EQ(runSession(), first);
}
