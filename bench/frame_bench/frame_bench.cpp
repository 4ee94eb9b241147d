// frame_bench.cpp: whole frames through the real engine, headless with SDL's
// software renderer, beside the same draws made with plain SDL calls in the
// same run; and LoadResources through the real engine.
//
// Each frame benchmark draws, rasterises and presents one whole frame per
// iteration: SDL batches the draws and the software renderer runs them at the
// present, so the rasterisation is inside the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/random.h"
#include "draw_capture.h"
#include "engine_internal.h"
#include "linked_engine.h"
#include "run_folder.h"
#include "scenes.h"
#include "shell/frame.h"
#include "shell/game_reset.h"
#include "shell/startup.h"

namespace {

enum class Scene { None, Briefing, Heavy };

struct BenchState {
    Scene scene = Scene::None;  // the scene the game is in now
    // Each scene's frame as plain SDL draws, captured once: the replay needs
    // only its own textures, not the game.
    PlainFrame plain[3];
    bool captured[3] = {};
};

BenchState& State() {
    static BenchState state;
    return state;
}

// A fresh game loaded on the open window, as engine_start's load step does.
void LoadFreshGame() {
    kvx::ResetWidgets();
    MirrorLoads();
    ResetAllGameState();
    RandomSeedFixed(1);
    LoadResources();
}

// Puts the game in the scene, loading afresh when it is in another one (the
// scenes differ in widget states the engine keeps), and captures the scene's
// frame the first time.
void Prepare(Scene scene) {
    auto& s = State();
    const int i = static_cast<int>(scene);
    if (s.scene != scene) {
        LoadFreshGame();
        if (scene == Scene::Heavy) BuildHeavyScene();
        s.scene = scene;
    }
    if (!s.captured[i]) {
        s.plain[i] = CaptureFrame();
        s.captured[i] = true;
    }
}

const PlainFrame& Captured(Scene scene) {
    auto& s = State();
    const int i = static_cast<int>(scene);
    if (!s.captured[i]) Prepare(scene);
    return s.plain[i];
}

void SetDrawCounters(benchmark::State& state, Scene scene) {
    const PlainFrame& f = Captured(scene);
    state.counters["engine_calls"] = f.engineCalls;
    state.counters["sprites"] = f.sprites;
    state.counters["rotated"] = f.rotated;
    state.counters["rects"] = f.rects;
    state.counters["glyphs"] = f.glyphs;
    state.counters["sdl_draws"] = static_cast<double>(f.draws.size());
}

void EngineFrame(benchmark::State& state, Scene scene) {
    Prepare(scene);
    kvx::RenderFrame();
    for (auto _ : state) kvx::RenderFrame();
    SetDrawCounters(state, scene);
}

void PlainSdlFrame(benchmark::State& state, Scene scene, PlainBlend blend) {
    SDL_Renderer* renderer = kvx::Renderer();
    const PlainFrame& frame = Captured(scene);
    ReplayFrame(frame, blend);
    SDL_RenderPresent(renderer);
    for (auto _ : state) {
        ReplayFrame(frame, blend);
        SDL_RenderPresent(renderer);
    }
    SetDrawCounters(state, scene);
}

// PlainSdl blends every copy, as SDL does by default; PlainSdlOpaqueCopy
// copies the fully opaque pictures drawn at full alpha without blending, as
// the engine does, so that the difference to it is the engine's own overhead.
void BM_BriefingFrame_Engine(benchmark::State& state) { EngineFrame(state, Scene::Briefing); }
void BM_BriefingFrame_PlainSdl(benchmark::State& state) {
    PlainSdlFrame(state, Scene::Briefing, PlainBlend::All);
}
void BM_BriefingFrame_PlainSdlOpaqueCopy(benchmark::State& state) {
    PlainSdlFrame(state, Scene::Briefing, PlainBlend::CopyOpaque);
}
void BM_HeavyFrame_Engine(benchmark::State& state) { EngineFrame(state, Scene::Heavy); }
void BM_HeavyFrame_PlainSdl(benchmark::State& state) {
    PlainSdlFrame(state, Scene::Heavy, PlainBlend::All);
}
void BM_HeavyFrame_PlainSdlOpaqueCopy(benchmark::State& state) {
    PlainSdlFrame(state, Scene::Heavy, PlainBlend::CopyOpaque);
}

// The whole load procedure with the window open: the packs read, every PNG
// decoded, the SDL textures made, the widgets created. The engine never frees
// textures, so the iterations are few and fixed.
void BM_LoadResources_Engine(benchmark::State& state) {
    BindLinkedEngine();  // straight to the engine, without the copies
    for (auto _ : state) {
        state.PauseTiming();
        kvx::ResetWidgets();
        ResetAllGameState();
        state.ResumeTiming();
        LoadResources();
    }
    State().scene = Scene::None;
}

BENCHMARK(BM_BriefingFrame_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BriefingFrame_PlainSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BriefingFrame_PlainSdlOpaqueCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeavyFrame_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeavyFrame_PlainSdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeavyFrame_PlainSdlOpaqueCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadResources_Engine)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!EnterRunFolder()) return 1;
    BindLinkedEngine();
    if (!OpenHeadlessWindow()) {
        std::fprintf(stderr, "frame_bench: the engine's window did not open\n");
        return 1;
    }
    eng::engine_device(KVX_DEVICE_DRAW, DrawFrame);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(kvx::Renderer(), &w, &h);
    benchmark::AddCustomContext("video driver", VideoDriverName());
    benchmark::AddCustomContext("renderer", RendererName());
    benchmark::AddCustomContext("output", std::to_string(w) + " x " + std::to_string(h));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleasePlainTextures();
    CloseHeadlessWindow();
    return 0;
}
