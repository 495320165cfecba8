// Frame-loop costs: hook dispatch, idle components, routine resumption and sleeping timers.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

// Times whole calls of runFrame on an otherwise plain engine, each benchmark loading it with one
// kind of work. Every function builds its own engine, adds its components or routines, runs one
// frame untimed so that start-up is left out, and then measures the frames that follow. The
// component classes do next to nothing themselves, which leaves the engine's own overhead as the
// cost seen.
constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public engine::Component {
public:
    int ticks = 0;
    void update() override { ++ticks; }
};

class Idle : public engine::Component {};

class Looper : public engine::Component {
public:
    engine::Routine loop() {
        for (;;) co_await engine::nextFrame();
    }
    // A million seconds is 60 million frames at this step, so no sleeper wakes during a run.
    engine::Routine sleep() { co_await engine::waitSeconds(1.0e6f); }
};

void BM_UpdateDispatch(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().createObject("T")->addComponent<Ticker>();
    engine.runFrame(kFrame);
    for (auto _ : state) engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateDispatch)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A frame with this many components that override no hook: it should cost what an empty frame does.
void BM_IdleComponents(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().createObject("I")->addComponent<Idle>();
    engine.runFrame(kFrame);
    for (auto _ : state) engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
// The run with 0 components is the empty frame to compare the other with.
BENCHMARK(BM_IdleComponents)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    auto* looper = engine.scene().createObject("L")->addComponent<Looper>();
    // All routines belong to one component, so the count scales routines alone.
    for (int i = 0; i < count; ++i) looper->startRoutine(looper->loop());
    engine.runFrame(kFrame);
    for (auto _ : state) engine.runFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame while this many routines sleep on timers and none wakes.
void BM_TimedWaits(benchmark::State& state) {
    engine::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    auto* looper = engine.scene().createObject("S")->addComponent<Looper>();
    for (int i = 0; i < count; ++i) looper->startRoutine(looper->sleep());
    engine.runFrame(kFrame);
    // No item count is set here: the result is the time of the whole frame.
    for (auto _ : state) engine.runFrame(kFrame);
}
BENCHMARK(BM_TimedWaits)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
