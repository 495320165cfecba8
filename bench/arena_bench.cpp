// Arenas: the frame cost of an arena wave in play. Each wave is a camp of placeholders that the
// arena reveals (appearance effects, the camp's enemies made from a template with bodies, steering,
// aggro and health), sends at the boy, and that dies, dropping health pickups; the next wave follows
// by itself.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring/module_table.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/service_slot.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/arena_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/physics/damageable.h"
#include "game/player/boy.h"
#include "game/player/player_state.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerWave = 40;  // revealed, woken, armed, chasing; killed on the last but a few
constexpr int kKillFrame = 34;
constexpr int kWaves = 60;

// A hovering walker that notices the boy within 8 and may drop a coin.
constexpr const char* kWalker = R"({
  "id": "root", "name": "Walker",
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 40, "useGravity": false, "constraints": 56}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}},
    {"type": "Levitating", "fields": {"layerMask": 1, "raycastCount": 1}},
    {"type": "SpawnDrop", "id": "drop", "fields": {"guaranteedSpawnedObjects": [{"obj": {"template": "coin"}, "count": 1}]}},
    {"type": "Damageable", "id": "damageable", "fields": {"maxHealth": 100, "health": 100, "type": "enemy",
                                                          "spawnOnDeath": {"ref": "drop"}}},
    {"type": "Enemy", "id": "hub", "fields": {"movement": {"ref": "movement"}, "damagable": {"ref": "damageable"},
                                              "health": {"ref": "health"}, "aggro": {"ref": "aggro"},
                                              "spawnDrop": {"ref": "drop"}}},
    {"type": "EnemyMovement", "id": "movement", "fields": {"movementSpeed": 4, "stoppingDistance": 1.2,
        "enemy": {"ref": "hub"}, "rigidbody": {"ref": "root"}, "levitating": {"ref": "root"}, "meshRotation": {"ref": "model"}}},
    {"type": "EnemyAggro", "id": "aggro", "fields": {"enemy": {"ref": "hub"}, "playerSearchRadius": 8}},
    {"type": "EnemyHealth", "id": "health", "fields": {"enemy": {"ref": "hub"}}}
  ],
  "children": [{"id": "model", "name": "Model"}]
})";

struct Content {
    Content() {
        root = std::filesystem::temp_directory_path() / ("kestrel-arena-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates" / "walker.json") << kWalker;
        std::ofstream(root / "templates" / "coin.json") << R"({"id": "root", "name": "Coin"})";
        std::ofstream(root / "templates" / "heart.json") << R"({"id": "root", "name": "Heart"})";
        std::ofstream(root / "templates" / "poof.json") << R"({"id": "root", "name": "Poof"})";
    }
    ~Content() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

struct Arena {
    Content content;
    engine::TypeRegistry types;
    engine::ScopedService<engine::TypeRegistry> installed{engine::TypeRegistry::globalSlot(), types};
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    std::unique_ptr<engine::AssetDatabase> database;
    game::ArenaController* arena = nullptr;
    std::vector<engine::GameObject*> waveObjects;

    explicit Arena(int enemies) {
        app::registerModuleTypes(types);
        database = std::make_unique<engine::AssetDatabase>(content.root, types);
        const engine::Template* walker = database->loadTemplate("walker");
        engine::Scene& scene = engine.scene();
        auto* ground = scene.createObject("Ground")->addComponent<engine::BoxCollider>();
        ground->setSize({400, 1, 400});
        ground->transform().setPosition({0, -0.5f, 0});

        engine::GameObject* boy = scene.createObject("Boy");
        boy->transform().setPosition({0, 1.3f, 0});
        boy->addComponent<engine::BoxCollider>();
        auto* health = boy->addComponent<game::Damageable>();
        health->maxHealth = 1e6f;
        health->setHealth(1e6f);
        auto* playerState = boy->addComponent<game::PlayerState>();
        auto* hero = boy->addComponent<game::Boy>();
        hero->playerState = playerState;
        hero->health = health;

        arena = scene.createObject("Arena")->addComponent<game::ArenaController>();
        arena->boy = hero;
        arena->poofTemplate = database->loadTemplate("poof");
        arena->healthDropTemplate = database->loadTemplate("heart");
        // Enough waves for every run, each a camp of `enemies` in a ring 12 from the boy.
        for (int w = 0; w < kWaves; ++w) {
            engine::GameObject* object = scene.createObject("Wave " + std::to_string(w));
            object->setActive(false);
            engine::GameObject* camp = scene.createObject("Camp", &object->transform());
            camp->addComponent<game::EnemyGroup>();
            for (int i = 0; i < enemies; ++i) {
                const float angle = 6.2831855f * static_cast<float>(i) / static_cast<float>(enemies);
                engine::GameObject* spot = scene.createObject("Spot", &camp->transform());
                spot->transform().setPosition({std::sin(angle) * 12.0f, 0.3f, std::cos(angle) * 12.0f});
                spot->addComponent<game::EnemyPlaceholder>()->enemyTemplate = walker;
            }
            game::ArenaController::Wave wave;
            wave.enemyGroupObjects = {object};
            wave.healthDropChance = 0.5f;
            arena->waves.push_back(wave);
            waveObjects.push_back(object);
        }
        engine.runFrame(kFrame);
        arena->startNextWave();
    }

    // Drops, effects and pickups that a wave leaves lying about.
    void sweep() {
        std::vector<engine::GameObject*> litter;
        for (const auto& root : engine.scene().roots()) {
            const std::string& name = root->name();
            if (root->alive() && (name == "Poof(Clone)" || name == "Heart(Clone)" || name == "Coin(Clone)")) {
                litter.push_back(root.get());
            }
        }
        for (engine::GameObject* object : litter) engine::destroy(object);
    }
};

// One frame of an arena wave of `enemies`, averaged over whole waves: the reveal and the enemies
// made from their placeholders, the chase (steering, bodies, aggro, the group following its
// members), the deaths with their drops, and the next wave's start.
void BM_ArenaWave(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Arena arena(enemies);
    int engaged = 0;
    int woken = 0;
    double slowest = 0;  // the dearest frame of each wave (the one that makes the enemies), summed
    for (auto _ : state) {
        const int wave = arena.arena->currentWaveIndex;
        const auto begin = std::chrono::steady_clock::now();
        double dearest = 0;
        for (int frame = 0; frame < kFramesPerWave; ++frame) {
            const auto frameBegin = std::chrono::steady_clock::now();
            if (frame == kKillFrame) {
                for (game::EnemyGroup* group : arena.waveObjects[static_cast<size_t>(wave)]->getComponentsInChildren<game::EnemyGroup>()) {
                    woken += group->initialEnemyCount();
                    for (game::Enemy* member : group->existingMembers()) engaged += member->aggro->hasAggro() ? 1 : 0;
                    group->killAll();
                }
            }
            arena.engine.runFrame(kFrame);
            dearest = std::max(dearest, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameBegin).count());
        }
        const auto end = std::chrono::steady_clock::now();
        slowest += dearest;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / kFramesPerWave);
        arena.sweep();  // freed at the end of the next frame, timed with the next wave
        if (arena.arena->currentWaveIndex != wave + 1) state.SkipWithError("the next wave did not follow");
    }
    const double waves = static_cast<double>(state.iterations());
    state.counters["wokenPerWave"] = woken / waves;
    state.counters["engagedPerWave"] = engaged / waves;
    state.counters["slowestFrameMs"] = slowest / waves * 1000.0;
}
BENCHMARK(BM_ArenaWave)->Arg(10)->Iterations(kWaves - 2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
