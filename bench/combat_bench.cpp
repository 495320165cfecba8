// Sword combat: the targeting's per-frame work among many damageables, and one combo swing.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "game/foundation/outline_effect.h"
#include "game/physics/box_probe.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/player_targeting.h"
#include "game/player/player_three_step_attack.h"

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr int kEnemyLayer = 9;

// The boy at the origin facing +z, a targeting volume `volume` units across, and `count` enemies
// on a grid `spacing` apart in front of him.
struct Arena {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    game::PlayerTargeting* targeting = nullptr;
    game::PlayerThreeStepAttack* attack = nullptr;

    Arena(int count, float spacing, float volume) {
        engine::Scene& scene = engine.scene();
        engine::GameObject* boyObject = scene.createObject("Boy");
        auto* boy = boyObject->addComponent<game::Boy>();
        auto* swipe = boyObject->addComponent<game::PlayerSwipeMovement>();
        swipe->setEnabled(false);
        boy->movement = swipe;
        engine::GameObject* rangeObject = scene.createObject("Targeting Range", &boyObject->transform());
        auto* range = rangeObject->addComponent<game::BoxProbe>();
        range->size = {volume, 4, volume};
        range->layerMask = engine::Layers::bit(kEnemyLayer);
        auto* outline = scene.createObject("Main Camera")->addComponent<game::OutlineEffect>();

        targeting = boyObject->addComponent<game::PlayerTargeting>();
        targeting->boy = boy;
        targeting->outline = outline;
        targeting->targetingRange = range;
        targeting->maxDistance = 14;
        targeting->maxAngle = 65;
        attack = boyObject->addComponent<game::PlayerThreeStepAttack>();
        attack->boy = boy;
        attack->outline = outline;
        boy->targeting = targeting;
        boy->attack = attack;

        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i) {
            engine::GameObject* enemy = scene.createObject("Enemy");
            enemy->transform().setPosition({(static_cast<float>(i % columns) - static_cast<float>(columns) * 0.5f) * spacing, 0,
                                            1.0f + static_cast<float>(i / columns) * spacing});
            engine::GameObject* hitbox = scene.createObject("Hitbox", &enemy->transform());
            hitbox->setLayer(kEnemyLayer);
            hitbox->addComponent<engine::SphereCollider>()->setRadius(0.3f);
            auto* damageable = hitbox->addComponent<game::Damageable>();
            damageable->type = game::Damageable::Type::enemy;
            damageable->maxHealth = 1e30f;
            damageable->setHealth(1e30f);
        }
        for (int i = 0; i < 3; ++i) engine.runFrame(kStep);
    }

    // How many colliders the volume holds.
    size_t insideVolume() const {
        std::array<engine::Collider*, 256> all{};
        return static_cast<size_t>(targeting->targetingRange->probeForAllColliders(all));
    }
};

// The targeting's work of one frame: the candidates from the volume, the sorted cone, the outline
// and the point to face, then the list going stale. All 200 enemies stand inside the volume.
void BM_TargetSelection(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0.9f, 30);
    for (auto _ : state) {
        arena.targeting->update();
        arena.targeting->lateUpdate();
    }
    state.counters["candidates"] = static_cast<double>(arena.targeting->targets.size());
}
BENCHMARK(BM_TargetSelection)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same among 200 enemies spread over the level, 3 units apart, with a volume as wide as the
// longest reach (7 units each way): about 15 of them inside it.
void BM_TargetSelectionSpread(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 3.0f, 14);
    for (auto _ : state) {
        arena.targeting->update();
        arena.targeting->lateUpdate();
    }
    state.counters["inside"] = static_cast<double>(arena.insideVolume());
}
BENCHMARK(BM_TargetSelectionSpread)->Arg(200)->Unit(benchmark::kMicrosecond);

// What the two above spend outside the physics query: the cone, the sort, the outline and the
// point to face, on the candidates of the frame.
void BM_TargetSelectionWithoutQuery(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0.9f, 30);
    arena.targeting->reprobeTargetsIfNeeded();
    for (auto _ : state) arena.targeting->update();
}
BENCHMARK(BM_TargetSelectionWithoutQuery)->Arg(200)->Unit(benchmark::kMicrosecond);

// The volume's query alone, with `n` enemies inside it.
void BM_TargetingQuery(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0.9f, 30);
    game::BoxProbe& range = *arena.targeting->targetingRange;
    for (auto _ : state) benchmark::DoNotOptimize(range.probeForAllColliders(arena.targeting->objectsInside));
}
BENCHMARK(BM_TargetingQuery)->Arg(200)->Arg(30)->Arg(10)->Unit(benchmark::kMicrosecond);

// One hit of a combo step among `n` enemies in the cone, the candidates looked up afresh: the
// roll, the cleave, the hits with their knock-back, the outline upkeep.
void BM_ComboSwing(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0.9f, 30);
    arena.attack->onComboAnimationStateEnter(1);
    arena.targeting->maxDistance = 14;
    for (auto _ : state) {
        arena.targeting->lateUpdate();
        arena.attack->damageAllEnemies();
    }
}
BENCHMARK(BM_ComboSwing)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same hit on the frame's candidates (the targeting has looked them up already this frame,
// as it does before the animation's hit event).
void BM_ComboSwingHitsOnly(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 0.9f, 30);
    arena.attack->onComboAnimationStateEnter(1);
    arena.targeting->maxDistance = 14;
    arena.targeting->reprobeTargetsIfNeeded();
    for (auto _ : state) arena.attack->damageAllEnemies();
}
BENCHMARK(BM_ComboSwingHitsOnly)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
