// Enemies: the frame cost of many enemies asleep far from the culling volume, and of enemies
// steering about (wandering and following) with their bodies and animators.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_culling.h"
#include "game/enemies/enemy_movement.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemyLayer = 9;

// A field of `count` enemies on a grid 4 units apart, `distance` units from the boy; culled
// enemies start asleep as their culling puts them.
struct Field {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine::AnimatorController controller;
    std::vector<game::EnemyMovement*> movements;

    Field(int count, float distance, bool culled) {
        using Type = engine::AnimatorController::ParameterType;
        controller.parameters = {{"Speed", Type::Float, {}}, {"Hit", Type::Trigger, {}}};
        engine::AnimatorController::State idle;
        idle.name = "Idle";
        idle.loop = true;
        controller.states = {idle};

        engine::Scene& scene = engine.scene();
        auto* ground = scene.createObject("Ground")->addComponent<engine::BoxCollider>();
        ground->setSize({2000, 1, 2000});
        ground->transform().setPosition({0, -0.5f, 0});
        engine::GameObject* boy = scene.createObject("Boy");
        boy->addComponent<game::Boy>();

        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            engine.beginActivationBatch();
            engine::GameObject* root = scene.createObject("Enemy");
            root->transform().setPosition({static_cast<float>(i % columns) * 4.0f, 1.3f,
                                           distance + static_cast<float>(i / columns) * 4.0f});
            auto* body = root->addComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            root->addComponent<engine::CapsuleCollider>();
            auto* levitating = root->addComponent<game::Levitating>();
            levitating->raycastCount = 1;
            auto* hub = root->addComponent<game::Enemy>();
            engine::GameObject* model = scene.createObject("Model", &root->transform());
            auto* animator = model->addComponent<engine::Animator>();
            animator->setController(&controller);
            auto* animation = model->addComponent<game::EnemyAnimation>();
            animation->animator = animator;
            engine::GameObject* hitbox = scene.createObject("Hitbox", &root->transform());
            hitbox->setLayer(kEnemyLayer);
            hitbox->addComponent<engine::SphereCollider>()->setRadius(0.5f);
            auto* movement = root->addComponent<game::EnemyMovement>();
            movement->enemy = hub;
            movement->rigidbody = body;
            movement->levitating = levitating;
            movement->meshRotation = model;
            hub->movement = movement;
            hub->animation = animation;
            if (culled) root->addComponent<game::EnemyCulling>()->movement = movement;
            engine.endActivationBatch();
            movements.push_back(movement);
        }
        // Half of the awake ones follow the boy, the others wander.
        for (size_t i = 0; i < movements.size(); i += 2) movements[i]->following = boy;
        for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
    }
};

// One frame of a field of enemies asleep 500 units away.
void BM_CulledEnemies(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), 500, true);
    for (auto _ : state) field.engine.runFrame(kFrame);
}
BENCHMARK(BM_CulledEnemies)->Arg(500)->Unit(benchmark::kMillisecond);

// One frame of enemies steering near the boy: speed and heading smoothing, look rotation,
// their bodies' ground rays and physics.
void BM_SteeringEnemies(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), 10, false);
    for (auto _ : state) field.engine.runFrame(kFrame);
}
BENCHMARK(BM_SteeringEnemies)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
