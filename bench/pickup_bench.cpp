// Pickups drawn to the boy: a frame in which every one of them flies towards him and turns to
// the camera, with and without the physics step that carries their triggers along.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/world/pickup.h"
#include "game/world/pickup_look_at_camera.h"
#include "game/world/pickup_movement.h"

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr int kPickupLayer = 11;

// `count` pickups built as the pickup templates are (a body with a solid sphere, turned to the
// camera, and a trigger child with the Pickup), on rings around the boy, all flying to him. Their
// flights are long (they never arrive), so every frame does a flight's full work.
struct Flock {
    engine::Engine engine;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::GameObject* boy = nullptr;

    Flock(int count, bool withPhysics) {
        if (withPhysics) physics = std::make_unique<engine::PhysicsWorld>(engine);
        engine::Scene& scene = engine.scene();
        engine::GameObject* eye = scene.createObject("Main Camera");
        eye->setTag(engine::Camera::kMainCameraTag);
        eye->addComponent<engine::Camera>();
        eye->transform().setPosition({0, 12, -14});
        eye->transform().lookAt({0, 0, 0});
        boy = scene.createObject("Boy");
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 0.37f;
            const float radius = 2.0f + static_cast<float>(i % 25) * 0.6f;
            engine::GameObject* root = scene.createObject("Gem");
            root->setLayer(kPickupLayer);
            root->transform().setPosition({radius * std::cos(angle), 1.0f + static_cast<float>(i % 7) * 0.4f, radius * std::sin(angle)});
            root->transform().setLocalScale({0.35f, 0.35f, 0.35f});
            if (withPhysics) {
                root->addComponent<engine::Rigidbody>()->setMass(0.1f);
                root->addComponent<engine::SphereCollider>();
            }
            root->addComponent<game::PickupLookAtCamera>();
            auto* movement = root->addComponent<game::PickupMovement>();
            movement->duration = 1e6f;
            engine::GameObject* trigger = scene.createObject("Pickup", &root->transform());
            trigger->setLayer(kPickupLayer);
            if (withPhysics) {
                auto* sphere = trigger->addComponent<engine::SphereCollider>();
                sphere->setTrigger(true);
                sphere->setRadius(1);
            }
            trigger->addComponent<game::Pickup>();
            movement->moveTo(boy);
        }
        // Started, and every flight under way (bodies and solid spheres switched off).
        for (int i = 0; i < 3; ++i) engine.runFrame(kStep);
    }
};

// One frame of 0.02 s (a physics step in each): the flights, the turns to the camera, the step
// moving the 500 triggers.
void BM_PickupsFlying(benchmark::State& state) {
    Flock flock(static_cast<int>(state.range(0)), true);
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        flock.boy->transform().setPosition({std::cos(angle), 0, std::sin(angle)});  // he walks about
        flock.engine.runFrame(kStep);
    }
}
BENCHMARK(BM_PickupsFlying)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same pickups with no physics world (no bodies, no colliders): their own per-frame work alone.
void BM_PickupsFlyingWithoutPhysics(benchmark::State& state) {
    Flock flock(static_cast<int>(state.range(0)), false);
    float angle = 0;
    for (auto _ : state) {
        angle += 0.05f;
        flock.boy->transform().setPosition({std::cos(angle), 0, std::sin(angle)});
        flock.engine.runFrame(kStep);
    }
}
BENCHMARK(BM_PickupsFlyingWithoutPhysics)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
