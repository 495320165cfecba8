// Physics probes and bodies: a crowd of hovering characters among trigger volumes, sphere and box
// queries in a busy world, and loading a scene whose one object carries 8,000 colliders (target:
// 50 ms or less).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/physics/layer_probe.h"
#include "game/physics/levitating.h"
#include "game/physics/sphere_probe.h"

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;  // one frame, one fixed step
constexpr int kGroundLayer = 8;
constexpr int kCharacterLayer = 9;

// Uneven ground: a grid of 1-unit cells whose corners rise and fall gently.
void addGround(engine::Scene& scene, int cells) {
    std::vector<engine::Vector3> vertices;
    std::vector<uint32_t> indices;
    const float half = cells * 0.5f;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float height = 0.15f * std::sin(x * 0.7f) * std::cos(z * 0.5f);
            vertices.push_back({x - half, height, z - half});
        }
    }
    const auto row = static_cast<uint32_t>(cells + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
            const uint32_t a = z * row + x;
            indices.insert(indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    engine::GameObject* ground = scene.createObject("Ground");
    ground->setLayer(kGroundLayer);
    ground->addComponent<engine::MeshCollider>()->setMesh(vertices, indices);
}

// Turns its body round every two seconds, so the crowd keeps walking over the same ground.
class Wander : public engine::Component {
public:
    explicit Wander(game::Levitating& body, float angle) : body_(&body), angle_(angle) {}
    void fixedUpdate() override {
        if (++steps_ % 100 == 0) angle_ += 180.0f;
        body_->setMovement(angle_, 2.0f);
    }

private:
    game::Levitating* body_;
    float angle_;
    int steps_ = 0;
};

class Counter : public engine::Component, public game::LayerProbe::Callback {
public:
    int reports = 0;
    void onProbeEnter(game::LayerProbe&, engine::Collider&) override { ++reports; }
    void onProbeStay(game::LayerProbe&, engine::Collider&) override { ++reports; }
    void onProbeExit(game::LayerProbe&, engine::Collider&) override { ++reports; }
};

// 300 characters walking over uneven ground among 100 trigger volumes that keep lists.
struct Crowd {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    std::vector<engine::Component*> stepped;  // what the engine's fixed step calls fixedUpdate on
    Counter* counter = nullptr;

    Crowd() {
        engine::Scene& scene = engine.scene();
        addGround(scene, 80);
        // On a 20 × 15 grid, 2.5 units apart.
        for (int i = 0; i < 300; ++i) {
            const float x = (i % 20) * 2.5f - 24.0f;
            const float z = (i / 20) * 2.5f - 18.0f;
            engine::GameObject* character = scene.createObject("Character");
            character->setLayer(kCharacterLayer);
            character->transform().setPosition({x, 1.3f, z});
            auto* body = character->addComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            body->setConstraints(engine::Rigidbody::kFreezeRotation);
            character->addComponent<engine::CapsuleCollider>();
            auto* levitating = character->addComponent<game::Levitating>();
            levitating->layerMask = engine::Layers::bit(kGroundLayer);
            stepped.push_back(character->addComponent<Wander>(*levitating, static_cast<float>((i * 37) % 360)));
            stepped.push_back(levitating);
        }
        // 10 × 10, 5 units apart.
        counter = scene.createObject("Counter")->addComponent<Counter>();
        for (int i = 0; i < 100; ++i) {
            engine::GameObject* volume = scene.createObject("Probe");
            volume->transform().setPosition({(i % 10) * 5.0f - 22.5f, 1.0f, (i / 10) * 5.0f - 22.5f});
            auto* box = volume->addComponent<engine::BoxCollider>();
            box->setSize({2.0f, 2.0f, 2.0f});
            box->setTrigger(true);
            auto* probe = volume->addComponent<game::LayerProbe>();
            probe->layerMask = engine::Layers::bit(kCharacterLayer);
            probe->keepListOfObjectsInside = true;
            probe->registerCallback(counter);
        }
        for (int i = 0; i < 50; ++i) engine.runFrame(kStep);  // settled and walking
    }

    // What Engine::runFrame does in one fixed step: every fixedUpdate, the physics step, then the
    // trigger and contact reports.
    void fixedStep() {
        for (engine::Component* component : stepped) component->fixedUpdate();
        physics.fixedStep(kStep);
        physics.afterFixedStep();
    }
    // The rest of a frame: the bodies turn and test the ground (no fixed step is owed).
    void frameWork() { engine.runFrame(0.0f); }
};

// One fixed step: the bodies' velocity update, the physics step, the trigger reports.
void BM_HoverBodies(benchmark::State& state) {
    Crowd crowd;
    const int before = crowd.counter->reports;
    for (auto _ : state) {
        crowd.fixedStep();
        state.PauseTiming();
        crowd.frameWork();  // keeps the bodies hovering, not measured here
        state.ResumeTiming();
    }
    state.counters["reports/step"] = benchmark::Counter(static_cast<double>(crowd.counter->reports - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HoverBodies)->Unit(benchmark::kMicrosecond);

// The per-frame work of the same crowd: turning, and the ground test of 8 rays per body.
void BM_HoverGroundTest(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        state.PauseTiming();
        crowd.fixedStep();
        state.ResumeTiming();
        crowd.frameWork();
    }
    state.counters["rays/frame"] = 300 * 8;
}
BENCHMARK(BM_HoverGroundTest)->Unit(benchmark::kMicrosecond);

// A whole frame of 0.02 s: one fixed step and the per-frame work.
void BM_HoverFrame(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.engine.runFrame(kStep);
}
BENCHMARK(BM_HoverFrame)->Unit(benchmark::kMicrosecond);

// 1,000 colliders, spheres and boxes in turn, on every layer, on a 25 × 40 grid `spacing` units
// apart; answers the middle of the grid.
engine::Vector3 addGrid(engine::Scene& scene, float spacing) {
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* thing = scene.createObject("Thing");
        thing->setLayer(i % 32);
        thing->transform().setPosition({(i % 25) * spacing, (i % 3) * 0.5f, (i / 25) * spacing});
        if (i % 2 == 0) {
            thing->addComponent<engine::SphereCollider>()->setRadius(0.5f);
        } else {
            thing->addComponent<engine::BoxCollider>();
        }
    }
    return {12 * spacing + 0.3f, 0.5f, 20 * spacing + 0.3f};
}

void BM_SphereOverlap(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld physics(engine);
    engine::Scene& scene = engine.scene();
    // 3 apart the query meets 3 of the grid, 2 apart 8. Its cost grows with the colliders its
    // sphere reaches, not with the 1,000.
    const engine::Vector3 middle = addGrid(scene, static_cast<float>(state.range(0)));
    engine::GameObject* holder = scene.createObject("Probe");
    holder->transform().setPosition(middle);
    auto* probe = holder->addComponent<game::SphereProbe>();
    probe->radius = 2.5f;
    probe->layerMask = engine::Layers::kAll;
    engine.runFrame(kStep);

    std::array<engine::Collider*, 16> results{};
    int32_t found = 0;
    for (auto _ : state) {
        found = probe->probeForAllColliders(results);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_SphereOverlap)->Arg(3)->Arg(2)->Unit(benchmark::kMicrosecond);

// A turned box among the same grid, 2 apart: boxes against boxes, and against spheres.
void BM_BoxOverlap(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld physics(engine);
    const engine::Vector3 middle = addGrid(engine.scene(), 2.0f);
    engine.runFrame(kStep);
    const engine::Quaternion turned = engine::Quaternion::euler(0, 30, 0);
    std::array<engine::Collider*, 16> results{};
    size_t found = 0;
    for (auto _ : state) {
        found = physics.overlapBox(middle, {3.0f, 1.0f, 3.0f}, turned, engine::Layers::kAll, true, results);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_BoxOverlap)->Unit(benchmark::kMicrosecond);

// A box reaching into a wall of 8,000 blocks that are the parts of one body: the body's own tree
// of parts finds the few the box meets.
void BM_BoxOverlapOnBodyParts(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld physics(engine);
    engine::GameObject* wall = engine.scene().createObject("Wall");
    wall->addComponent<engine::Rigidbody>()->setKinematic(true);
    for (int i = 0; i < 8000; ++i) {
        auto* block = wall->addComponent<engine::BoxCollider>();
        block->setCenter({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
        block->setSize({1, 1, 0.5f});
    }
    engine.runFrame(kStep);
    std::array<engine::Collider*, 64> results{};
    size_t found = 0;
    for (auto _ : state) {
        found = physics.overlapBox({50.2f, 40.3f, 0.4f}, {2.0f, 2.0f, 0.5f}, engine::Quaternion::euler(0, 20, 10),
                                   engine::Layers::kAll, false, results);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_BoxOverlapOnBodyParts)->Unit(benchmark::kMicrosecond);

// One object with 8,000 box colliders in a row: a wall of static blocks, or the same blocks as the
// parts of one body (its Rigidbody listed before or after them).
constexpr int kWallColliders = 8000;
enum WallBody { kNoBody, kBodyFirst, kBodyLast };

struct WallContent {
    WallContent() {
        root = std::filesystem::temp_directory_path() / ("kestrel-physics-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
        const std::string body = R"({"type": "Rigidbody", "fields": {"isKinematic": true}})";
        for (WallBody kind : {kNoBody, kBodyFirst, kBodyLast}) {
            std::string components = kind == kBodyFirst ? body : "";
            for (int i = 0; i < kWallColliders; ++i) {
                if (!components.empty()) components += ",\n";
                components += R"({"type": "BoxCollider", "fields": {"center": [)" + std::to_string(i % 100) + ", " +
                              std::to_string(i / 100) + R"(, 0], "size": [1, 1, 0.5]}})";
            }
            if (kind == kBodyLast) components += ",\n" + body;
            std::ofstream(root / "scenes" / sceneName(kind))
                << R"({"objects": [{"name": "Wall", "components": [)" << components << "]}]}";
        }
        engine::registerPhysicsEngineTypes(types);
    }
    ~WallContent() { std::filesystem::remove_all(root); }
    static std::string sceneName(WallBody kind) { return "Wall" + std::to_string(static_cast<int>(kind)) + ".json"; }

    std::filesystem::path root;
    engine::TypeRegistry types;
};

WallContent& wallContent() {
    static WallContent instance;
    return instance;
}

// The whole load (read, parse, check, build, and every collider joining the physics world),
// then, apart, the unload that frees them.
void loadWall(benchmark::State& state, bool measureUnload) {
    const auto kind = static_cast<WallBody>(state.range(0));
    std::string name = WallContent::sceneName(kind);
    name.resize(name.size() - 5);  // without ".json"
    engine::Engine engine;
    engine::PhysicsWorld physics(engine);
    engine::AssetDatabase database(wallContent().root, wallContent().types);
    engine::SceneManager scenes(engine, database);
    for (auto _ : state) {
        if (!measureUnload) state.PauseTiming();
        scenes.loadScene("Empty");
        engine.loadPendingScene();
        if (measureUnload) state.PauseTiming();
        if (!measureUnload) state.ResumeTiming();
        scenes.loadScene(name);
        engine.loadPendingScene();
        if (measureUnload) state.ResumeTiming();
    }
    if (physics.colliderCount() != kWallColliders) state.SkipWithError("the wall did not load");
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}

void BM_LoadManyCollidersOnOneObject(benchmark::State& state) { loadWall(state, false); }
BENCHMARK(BM_LoadManyCollidersOnOneObject)->Arg(kNoBody)->Arg(kBodyFirst)->Arg(kBodyLast)->Unit(benchmark::kMillisecond);

void BM_UnloadManyCollidersOnOneObject(benchmark::State& state) { loadWall(state, true); }
BENCHMARK(BM_UnloadManyCollidersOnOneObject)->Arg(kNoBody)->Arg(kBodyFirst)->Arg(kBodyLast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
