// measure_main.cpp: valdrin-measure, the running game on its briefing screen,
// measured. The real engine is linked in and the game's procedure variables
// point straight at it; the game's timers and procedures are handed to it as
// RunGame does, through thin wrappers that count the calls and time the load
// and draw procedures, and a timer of our own stops the loop after the run.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/engine/binding.h"
#include "core/game_state.h"
#include "linked_engine.h"
#include "measure_options.h"
#include "measure_report.h"
#include "run_folder.h"
#include "shell/frame.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

struct MeasureState {
    Clock::time_point programStart;
    Clock::time_point runStart;
    double runStartCpu = 0;
    RunCounters counters;
};

MeasureState& State() {
    static MeasureState state;
    return state;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void CountedLogicTick() {
    ++State().counters.logicCalls;
    LogicTick();
}

void CountedWaveTick() {
    ++State().counters.waveCalls;
    WaveTick();
}

void CountedAnimationTick() {
    ++State().counters.animationCalls;
    AnimationTick();
}

// The engine starts the timers' schedules right after the load procedure, so
// the run is timed from here.
void TimedLoad() {
    auto& s = State();
    const auto start = Clock::now();
    LoadResources();
    s.runStart = Clock::now();
    s.counters.loadWall = Seconds(s.runStart - start);
    s.runStartCpu = CpuSeconds();
}

void TimedDraw() {
    auto& s = State();
    const auto start = Clock::now();
    if (s.counters.frames == 0) s.counters.startToFirstFrame = Seconds(start - s.programStart);
    DrawFrame();
    s.counters.drawWall += Seconds(Clock::now() - start);
    ++s.counters.frames;
}

void StopAtEnd() {
    auto& s = State();
    s.counters.runWall = Seconds(Clock::now() - s.runStart);
    s.counters.runCpu = CpuSeconds() - s.runStartCpu;
    s.counters.engineFps = eng::engine_output(KVX_OUTPUT_FPS);
    s.counters.videoDriver = VideoDriverName();
    s.counters.renderer = RendererName();
    eng::engine_stop();
}

}  // namespace

int main(int argc, char** argv) {
    auto& s = State();
    s.programStart = Clock::now();
    MeasureOptions options;
    std::string error;
    if (!ParseMeasureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "valdrin-measure: %s\n%s", error.c_str(), MeasureUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(MeasureUsage, stdout);
        return 0;
    }
    if (!EnterRunFolder()) return 1;
    if (!options.renderer.empty()) {
        // The engine honours a render driver named before it starts; naming
        // one turns SDL's batching off unless it is asked for as well.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderer.c_str());
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    }
    s.counters.seconds = options.seconds;

    // As RunGame, with the counting wrappers, and the stop after the run.
    BindLinkedEngine();
    auto& g = Game();
    eng::timer_Add(CountedLogicTick, LogicInterval);
    g.WaveTimer = eng::timer_Add(CountedWaveTick, WaveInterval(g.Round));
    eng::timer_Add(CountedAnimationTick, AnimationInterval);
    eng::timer_Add(StopAtEnd, static_cast<uint32_t>(options.seconds) * 1000);
    eng::engine_device(KVX_DEVICE_LOAD, TimedLoad);
    eng::engine_device(KVX_DEVICE_DRAW, TimedDraw);
    ApplyGameWindowSettings();
    eng::engine_start(0, 0);

    if (s.counters.runWall <= 0) {
        std::fprintf(stderr, "valdrin-measure: the engine stopped before the end of the run\n");
        return 1;
    }
    s.counters.peakKilobytes = PeakKilobytes();
    std::fputs(FormatReport(s.counters).c_str(), stdout);
    return 0;
}
