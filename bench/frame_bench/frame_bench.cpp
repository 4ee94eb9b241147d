// frame_bench.cpp: whole frames through the real engine, headless with SDL's
// software renderer, beside the same draws made with plain SDL calls in the
// same run, and beside the memory floor of this machine; and LoadResources
// through the real engine.
//
// Each frame benchmark draws and presents one whole frame per iteration. The
// engine composes its picture and hands it over as one texture; the plain
// replay's draws are batched by SDL and run by its software renderer at the
// present, so the drawing is inside both times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "core/random.h"
#include "engine_internal.h"
#include "frame_trace.h"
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
    // Each scene's frame as the engine's trace hook saw it, taken once: the
    // replay needs only the engine's textures, not the game.
    TracedFrame traced[3];
    bool captured[3] = {};
    // The largest difference of a colour part between the engine's picture
    // and the plain replay's, and the share of pixels differing at all.
    int largestDifference[3] = {};
    double differingShare[3] = {};
};

BenchState& State() {
    static BenchState state;
    return state;
}

std::vector<uint32_t> ReadOutput();

// A fresh game loaded on the open window, as engine_start's load step does.
void LoadFreshGame() {
    kvx::ResetWidgets();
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
        s.traced[i] = TraceFrame();
        const std::vector<uint32_t> engine = ReadOutput();
        ReplayFrame(s.traced[i], PlainBlend::All);
        const std::vector<uint32_t> plain = ReadOutput();
        size_t differing = 0;
        for (size_t p = 0; p < engine.size() && p < plain.size(); ++p) {
            int largest = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                largest = std::max(largest, std::abs(static_cast<int>((engine[p] >> shift) & 0xFF) -
                                                     static_cast<int>((plain[p] >> shift) & 0xFF)));
            }
            differing += largest > 0;
            s.largestDifference[i] = std::max(s.largestDifference[i], largest);
        }
        s.differingShare[i] = engine.empty() ? 0 : static_cast<double>(differing) / engine.size();
        s.captured[i] = true;
    }
}

const TracedFrame& Captured(Scene scene) {
    auto& s = State();
    const int i = static_cast<int>(scene);
    if (!s.captured[i]) Prepare(scene);
    return s.traced[i];
}

void SetDrawCounters(benchmark::State& state, Scene scene) {
    auto& s = State();
    const int i = static_cast<int>(scene);
    const TracedFrame& f = Captured(scene);
    state.counters["pictures"] = f.pictures;
    state.counters["turned"] = f.turned;
    state.counters["fills"] = f.fills;
    state.counters["copied_frames"] = f.copiedFrames;
    state.counters["blended_frames"] = f.blendedFrames;
    state.counters["largest_difference"] = s.largestDifference[i];
    state.counters["differing_share"] = s.differingShare[i];
}

// The renderer's output as 0xAARRGGBB pixels.
std::vector<uint32_t> ReadOutput() {
    SDL_Renderer* renderer = kvx::Renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
        pixels.clear();
    }
    return pixels;
}

void EngineFrame(benchmark::State& state, Scene scene) {
    Prepare(scene);
    kvx::RenderFrame();
    for (auto _ : state) kvx::RenderFrame();
    SetDrawCounters(state, scene);
}

void PlainSdlFrame(benchmark::State& state, Scene scene, PlainBlend blend) {
    SDL_Renderer* renderer = kvx::Renderer();
    const TracedFrame& frame = Captured(scene);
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

// The memory floor: a full 1024 x 768 picture copied, and blended at a
// constant alpha, at this machine's memory speed (sixteen bytes at a time). A frame's floor is the share of the picture its
// opaque draws cover times the copy, plus the share its blended draws cover
// times the blend (the counters copied_frames and blended_frames;
// bench/summarise.py does the sum).
constexpr size_t FloorBytes = size_t{1024} * 768 * 4;

void BM_MemoryFloor_Copy(benchmark::State& state) {
    std::vector<uint8_t> from(FloorBytes, 0x5A), to(FloorBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FloorBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_MemoryFloor_Blend(benchmark::State& state) {
    // A premultiplied picture at alpha 128 over another: each byte becomes
    // its own share of the one above plus the rest of itself.
    std::vector<uint8_t> from(FloorBytes, 0x40), to(FloorBytes, 0x80);
    for (auto _ : state) {
        uint8_t* d = to.data();
        const uint8_t* s = from.data();
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), rest = _mm_set1_epi16(127);
        for (; i + 16 <= FloorBytes; i += 16) {
            const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(below, zero), rest), 8);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(below, zero), rest), 8);
            const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_adds_epu8(above, _mm_packus_epi16(lo, hi)));
        }
#endif
        for (; i < FloorBytes; ++i) d[i] = static_cast<uint8_t>(s[i] + ((d[i] * 127u) >> 8));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The whole load procedure with the window open: the packs read, every PNG
// decoded, the SDL textures made, the widgets created. The engine never frees
// textures, so the iterations are few and fixed.
void BM_LoadResources_Engine(benchmark::State& state) {
    BindLinkedEngine();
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
BENCHMARK(BM_MemoryFloor_Copy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryFloor_Blend)->Unit(benchmark::kMicrosecond);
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
