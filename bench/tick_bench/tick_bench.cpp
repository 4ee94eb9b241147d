// tick_bench.cpp: the game's own work, on the recording engine (recording
// off): LogicTick in play at growing loads, the DrawFrame of the briefing and
// of the heavy scene, and LoadResources.
//
// Every LogicTick iteration measures one tick of the same battlefield: the
// records are put back from a snapshot before each tick, inside the timing,
// and BM_LogicTick_Restore measures that copy alone at the same load, to be
// taken off (bench/summarise.py does). Copying costs far less than the
// PauseTiming / ResumeTiming bracket (about 1.4 µs here, as much as a whole
// tick of the small loads) and varies less.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/game_state.h"
#include "recording.h"
#include "recording_binding.h"
#include "run_folder.h"
#include "scenes.h"
#include "shell/frame.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

namespace {

BattlefieldLoad LoadOf(const benchmark::State& state) {
    BattlefieldLoad load;
    load.tanks = static_cast<int32_t>(state.range(0));
    load.bullets = static_cast<int32_t>(state.range(1));
    load.seed = 1000003ull * static_cast<uint64_t>(load.tanks) + static_cast<uint64_t>(load.bullets);
    load.evenHits = state.range(2) != 0;
    return load;
}

// What one tick of the battlefield leaves, counted once before the timing
// (the bullets left include those the acting soldiers fired in it).
void CountOneTick(benchmark::State& state, const BattlefieldSnapshot& before) {
    LogicTick();
    state.counters["tanks_left"] = static_cast<double>(TankField().TankCount);
    state.counters["bullets_left"] = static_cast<double>(BulletField().BulletCount);
    RestoreSnapshot(before);
}

void BM_LogicTick(benchmark::State& state) {
    LoadGameOnRecordingEngine();
    BuildBattlefield(LoadOf(state));
    const BattlefieldSnapshot before = TakeSnapshot();
    CountOneTick(state, before);
    for (auto _ : state) {
        RestoreSnapshot(before);
        LogicTick();
    }
    state.counters["tanks"] = static_cast<double>(before.tanks.TankCount);
    state.counters["bullets"] = static_cast<double>(before.bullets.BulletCount);
}

void BM_LogicTick_Restore(benchmark::State& state) {
    LoadGameOnRecordingEngine();
    BuildBattlefield(LoadOf(state));
    const BattlefieldSnapshot before = TakeSnapshot();
    // The same bytes are copied whether or not a tick ran in between.
    for (auto _ : state) {
        RestoreSnapshot(before);
        benchmark::DoNotOptimize(BulletField().Bullets.data());
        benchmark::ClobberMemory();
    }
}

void BM_BriefingFrame_GameShare(benchmark::State& state) {
    LoadGameOnRecordingEngine();
    for (auto _ : state) DrawFrame();
}

void BM_HeavyFrame_GameShare(benchmark::State& state) {
    LoadGameOnRecordingEngine();
    BuildHeavyScene();
    for (auto _ : state) DrawFrame();
}

void BM_LoadResources_Recording(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        rec::Reset();
        rec::SetRecording(false);
        ResetAllGameState();
        state.ResumeTiming();
        LoadResources();
    }
}

// Tanks and bullets together, ten times more at each step; then each alone.
void TickLoads(benchmark::internal::Benchmark* b) {
    b->ArgNames({"tanks", "bullets", "even"});
    b->Args({10, 100, 0})->Args({100, 1000, 0})->Args({1000, 10000, 0});
    b->Args({10, 100, 1})->Args({100, 1000, 1})->Args({1000, 10000, 1});
    b->Args({10, 0, 0})->Args({100, 0, 0})->Args({1000, 0, 0});
    b->Args({0, 100, 0})->Args({0, 1000, 0})->Args({0, 10000, 0});
}

BENCHMARK(BM_LogicTick)->Apply(TickLoads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicTick_Restore)->Apply(TickLoads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BriefingFrame_GameShare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeavyFrame_GameShare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadResources_Recording)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!EnterRunFolder()) return 1;
    if (!BindRecordingEngine()) {
        std::fprintf(stderr, "tick_bench: the recording engine did not load\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
