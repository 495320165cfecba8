// Content loading costs: a generated scene of 5,000 objects with 3 components each (targets:
// loaded in 100 ms or less), copies of a 100-object template (target: 0.3 ms or less each), and a
// hostile file of 15,000 objects nested one in another, about 390 KB (target: refused in 100 ms
// or less, without a crash).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/engine.h"

namespace {

enum class Kind { Rock, Tree, Crate };

}  // namespace

template <>
struct engine::EnumNames<Kind> {
    static constexpr EnumName<Kind> names[] = {{Kind::Rock, "Rock"}, {Kind::Tree, "Tree"}, {Kind::Crate, "Crate"}};
};

namespace {

constexpr int kSceneObjects = 5000;
constexpr int kTemplateObjects = 100;
constexpr int kNestedObjects = 15000;

class Body : public engine::Component {
public:
    float mass = 1;
    engine::Vector3 velocity;
    bool kinematic = false;
    static void declareFields(engine::Fields<Body>& f) {
        f.field("mass", &Body::mass).field("velocity", &Body::velocity).field("kinematic", &Body::kinematic);
    }
};

class Prop : public engine::Component {
public:
    std::string label;
    Kind kind = Kind::Rock;
    engine::Color tint = engine::Color::white();
    int health = 10;
    static void declareFields(engine::Fields<Prop>& f) {
        f.field("label", &Prop::label).field("kind", &Prop::kind).field("tint", &Prop::tint).field("health", &Prop::health);
    }
};

class Link : public engine::Component {
public:
    engine::Ref<engine::GameObject> next;
    engine::Ref<Body> body;
    std::vector<float> weights;
    static void declareFields(engine::Fields<Link>& f) {
        f.field("next", &Link::next).field("body", &Link::body).field("weights", &Link::weights);
    }
};

// One object entry: children of object `i` follow in groups of ten under every tenth object.
std::string objectEntry(int i, int count) {
    const std::string id = "o" + std::to_string(i);
    const std::string next = "o" + std::to_string((i + 1) % count);  // half of them point forwards
    return R"({"id": ")" + id + R"(", "name": "Object )" + std::to_string(i) + R"(", "position": [)" +
           std::to_string(i % 97) + ", 0, " + std::to_string(i % 13) + R"(], "rotation": [0, )" + std::to_string(i % 360) +
           R"(, 0], "components": [
      {"type": "Body", "fields": {"mass": 2.5, "velocity": [1, 0, 0], "kinematic": true}},
      {"type": "Prop", "fields": {"label": "prop )" + std::to_string(i) + R"(", "kind": "Tree", "tint": [1, 0.5, 0.25], "health": 7}},
      {"type": "Link", "fields": {"next": {"ref": ")" + next + R"("}, "body": {"ref": ")" + id + R"("}, "weights": [1, 2, 3]}}]})";
}

// A flat list of `count` objects, or (nested) one root holding rows of ten children.
std::string objects(int count, bool nested) {
    if (!nested) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? ",\n" : "") + objectEntry(i, count);
        return text;
    }
    std::string text = objectEntry(0, count);
    text.pop_back();  // reopen the root's entry for its children
    text += R"(, "children": [)";
    for (int row = 0; row * 10 + 1 < count; ++row) {
        const int first = row * 10 + 1;
        std::string head = objectEntry(first, count);
        head.pop_back();
        text += (row ? ",\n" : "") + head + R"(, "children": [)";
        for (int i = first + 1; i < first + 10 && i < count; ++i) text += (i > first + 1 ? "," : "") + objectEntry(i, count);
        text += "]}";
    }
    return text + "]}";
}

// Objects each the only child of the one before, written as tightly as a file can be.
std::string nestedObjects(int count) {
    std::string text;
    for (int i = 1; i < count; ++i) text += R"({"name":"n","children":[)";
    text += R"({"name":"n"})";
    for (int i = 1; i < count; ++i) text += "]}";
    return text;
}

struct Content {
    Content() {
        root = std::filesystem::temp_directory_path() / ("kestrel-content-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "scenes" / "Big.json") << R"({"objects": [)" << objects(kSceneObjects, false) << "]}";
        std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
        std::ofstream(root / "scenes" / "Deep.json") << R"({"objects":[)" << nestedObjects(kNestedObjects) << "]}";
        std::ofstream(root / "templates" / "cluster.json") << objects(kTemplateObjects, true);
        types.registerComponent<Body>("Body");
        types.registerComponent<Prop>("Prop");
        types.registerComponent<Link>("Link");
    }
    ~Content() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    engine::TypeRegistry types;
};

Content& content() {
    static Content instance;
    return instance;
}

size_t countObjects(const engine::GameObject& object) {
    size_t count = 1;
    for (size_t i = 0; i < object.transform().childCount(); ++i) count += countObjects(object.transform().child(i).gameObject());
    return count;
}

// The whole load: read, parse, check, build every object, component and field, and wake them.
void BM_LoadScene(benchmark::State& state) {
    engine::Engine engine;
    engine::AssetDatabase database(content().root, content().types);
    engine::SceneManager scenes(engine, database);
    for (auto _ : state) {
        state.PauseTiming();
        scenes.loadScene("Empty");  // unloading the last copy is not part of the load
        engine.loadPendingScene();
        state.ResumeTiming();
        scenes.loadScene("Big");
        engine.loadPendingScene();
    }
    if (engine.scene().roots().size() != kSceneObjects) state.SkipWithError("the scene did not load");
    state.counters["objects"] = static_cast<double>(engine.scene().roots().size());
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The check alone (read, parse, lay out, check every field), as `kestrel check-content` does it.
void BM_CheckScene(benchmark::State& state) {
    engine::AssetDatabase database(content().root, content().types);
    for (auto _ : state) {
        engine::ContentErrors errors;
        benchmark::DoNotOptimize(database.compileScene("Big", errors));
    }
}
BENCHMARK(BM_CheckScene)->Unit(benchmark::kMillisecond);

// A scene too deep to load, refused as both a scene load and the content check read it.
void BM_RefuseDeeplyNestedScene(benchmark::State& state) {
    size_t errorCount = 0;
    for (auto _ : state) {
        engine::AssetDatabase database(content().root, content().types);
        engine::ContentErrors errors;
        if (database.compileScene("Deep", errors)) state.SkipWithError("the scene was not refused");
        errorCount = errors.size();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(content().root / "scenes" / "Deep.json"));
    state.counters["errors"] = static_cast<double>(errorCount);
}
BENCHMARK(BM_RefuseDeeplyNestedScene)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Engine engine;
    engine::AssetDatabase database(content().root, content().types);
    const engine::Template* cluster = database.loadTemplate("cluster");
    if (!cluster) {
        state.SkipWithError("the template did not load");
        return;
    }
    size_t made = 0;
    for (auto _ : state) {
        engine::GameObject* copy = engine::instantiate(*cluster, engine.scene());
        state.PauseTiming();
        made = countObjects(*copy);
        engine::destroy(copy);
        engine.runFrame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(made);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// For comparison: copying a live 100-object hierarchy (an enemy cloning itself).
void BM_InstantiateLive(benchmark::State& state) {
    engine::Engine engine;
    engine::AssetDatabase database(content().root, content().types);
    engine::GameObject* original = engine::instantiate(*database.loadTemplate("cluster"), engine.scene());
    for (auto _ : state) {
        engine::GameObject* copy = engine::instantiate(*original, nullptr, content().types);
        state.PauseTiming();
        engine::destroy(copy);
        engine.runFrame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(countObjects(*original));
}
BENCHMARK(BM_InstantiateLive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
