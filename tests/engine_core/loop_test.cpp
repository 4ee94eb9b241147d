// The real loop, headless: window, load and draw procedures, timers, frame
// pacing, the ways out of engine_start.

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core_support.h"
#include "tests/platform/test_platform.h"

namespace {

using LoopTest = core::EngineTest;

// What the procedures of a run saw.
struct RunLog {
    int loads = 0;
    int drawsBeforeLoad = 0;
    int draws = 0;
    int ticks = 0;  // 20 ms timer calls
    bool windowAtLoad = false;
    std::string rendererAtLoad;
    int fpsAtEnd = -1;
    std::vector<std::string> seen;
};
RunLog run;

void Load() {
    ++run.loads;
    run.windowAtLoad = kvx::Window() != nullptr && kvx::Renderer() != nullptr;
    SDL_RendererInfo info;
    if (kvx::Renderer() != nullptr && SDL_GetRendererInfo(kvx::Renderer(), &info) == 0) {
        run.rendererAtLoad = info.name;
    }
}
void Draw() {
    if (run.loads == 0) ++run.drawsBeforeLoad;
    ++run.draws;
}
void Tick() { ++run.ticks; }
void StopNow() {
    run.fpsAtEnd = engine_output(KVX_OUTPUT_FPS);
    engine_stop();
}

std::string HintOf(const char* name) {
    const char* value = SDL_GetHint(name);
    return value != nullptr ? value : "unset";
}

double CpuSeconds() { return testplatform::ProcessCpuSeconds(); }

// Two seconds of the real loop: load once before any frame, frames at the
// display's pace (60 a second where the driver reports no rate), the 20 ms
// timer on time, sleeping in between, and engine_stop ending engine_start.
TEST_F(LoopTest, RunsLoadFramesAndTimersUntilStopped) {
    run = RunLog{};
    engine_device(KVX_DEVICE_LOAD, Load);
    engine_device(KVX_DEVICE_DRAW, Draw);
    timer_Add(Tick, 20);
    timer_Add(StopNow, 2000);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    engine_start(0, 0);
    const double cpu = CpuSeconds() - cpuStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    EXPECT_EQ(run.loads, 1);
    EXPECT_TRUE(run.windowAtLoad);
    EXPECT_EQ(run.rendererAtLoad, "software");
    EXPECT_EQ(run.drawsBeforeLoad, 0);
    // On time, never a burst: a busy machine may cost the odd late call (the
    // schedule itself is proven on an injected clock), never extra ones.
    EXPECT_GE(run.ticks, 90);
    EXPECT_LE(run.ticks, 101);
    // Frames at the display's pace: the limiter keeps them to about 60 a second.
    EXPECT_GE(run.draws, 60);
    EXPECT_LE(run.draws, 126);
    EXPECT_GT(run.fpsAtEnd, 0);
    EXPECT_LE(run.fpsAtEnd, 63);
    EXPECT_GE(wall, 1.95);
    EXPECT_LT(wall, 3.0);
    // Sleeping between frames: a busy loop would use the whole two seconds.
    EXPECT_LT(cpu, 0.5 * wall);
    EXPECT_GT(kvx::LoopSleeps(), 0u);
    EXPECT_EQ(kvx::Window(), nullptr) << "the window closes when engine_start returns";
}

// The software renderer gets SDL's settings that keep it cheap.
TEST_F(LoopTest, HeadlessRunsOnTheSoftwareRendererWithItsHints) {
    run = RunLog{};
    engine_device(KVX_DEVICE_LOAD, [] {
        Load();
        run.seen.push_back(HintOf(SDL_HINT_FRAMEBUFFER_ACCELERATION));
        run.seen.push_back(HintOf(SDL_HINT_RENDER_BATCHING));
        run.seen.push_back(SDL_GetWindowTitle(kvx::Window()));
        int w = 0, h = 0;
        SDL_GetWindowSize(kvx::Window(), &w, &h);
        run.seen.push_back(std::to_string(w) + "x" + std::to_string(h));
        run.seen.push_back((SDL_GetWindowFlags(kvx::Window()) & SDL_WINDOW_RESIZABLE) ? "resizable"
                                                                                    : "fixed");
        engine_stop();
    });
    wnd_SetCaption("Valdrin");
    engine_start(0, 0);
    EXPECT_EQ(run.rendererAtLoad, "software");
    EXPECT_EQ(run.seen,
              (std::vector<std::string>{"0", "1", "Valdrin", "1024x768", "resizable"}));
}

// engine_stop during loading: no frame and no timer call, and engine_start returns.
TEST_F(LoopTest, StopWhileLoadingEndsBeforeTheFirstFrame) {
    run = RunLog{};
    engine_device(KVX_DEVICE_LOAD, [] {
        Load();
        engine_stop();
    });
    engine_device(KVX_DEVICE_DRAW, Draw);
    timer_Add(Tick, 1);
    engine_start(0, 0);
    EXPECT_EQ(run.loads, 1);
    EXPECT_EQ(run.draws, 0);
    EXPECT_EQ(run.ticks, 0);
}

// The loop ends after the timer call that asked for it: the timers due with
// it do not run any more.
TEST_F(LoopTest, StopEndsTheLoopAfterTheCurrentCall) {
    run = RunLog{};
    timer_Add([] {
        ++run.ticks;
        engine_stop();
    }, 20);
    timer_Add(Tick, 20);  // due at the same moment, but after the stop
    engine_start(0, 0);
    EXPECT_EQ(run.ticks, 1);
}

// The window's close button (SDL_QUIT when the last window closes, or the
// window's own close event) ends engine_start as engine_stop does.
TEST_F(LoopTest, CloseButtonEndsTheLoop) {
    for (const bool windowEvent : {false, true}) {
        run = RunLog{};
        static bool useWindowEvent;
        useWindowEvent = windowEvent;
        kvx::ResetTimers();
        timer_Add(Tick, 20);
        timer_Add([] {
            SDL_Event event{};
            if (useWindowEvent) {
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = SDL_GetWindowID(kvx::Window());
                event.window.event = SDL_WINDOWEVENT_CLOSE;
            } else {
                event.type = SDL_QUIT;
            }
            SDL_PushEvent(&event);
        }, 100);
        const auto start = std::chrono::steady_clock::now();
        engine_start(0, 0);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(wall, 1.0) << (windowEvent ? "window close event" : "quit event");
        EXPECT_NEAR(run.ticks, 5, 2);
    }
}

// Escape shows in key_Press until key_ClearState; the right button in
// mouse_Down while held, and a click shorter than a tick until the next clear.
// A late pass runs its due ticks back to back before the next events are read,
// so a step waits for a frame after the one that pushed its events.
TEST_F(LoopTest, KeysAndButtonsReachTheTimers) {
    run = RunLog{};
    static int framesAtLastStep;
    framesAtLastStep = -1;
    engine_device(KVX_DEVICE_DRAW, Draw);
    timer_Add([] {
        if (run.draws == framesAtLastStep) return;
        framesAtLastStep = run.draws;
        ++run.ticks;
        std::string line = std::to_string(run.ticks) + ":";
        if (key_Press(KVX_KEY_ESCAPE)) line += " escape";
        if (mouse_Down(KVX_MOUSE_RIGHT)) line += " right";
        run.seen.push_back(line);
        switch (run.ticks) {
            case 1: core::PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); break;
            case 2: key_ClearState(); break;
            case 3:  // a whole click between two ticks
                core::PushButton(SDL_BUTTON_RIGHT, true, 10, 10);
                core::PushButton(SDL_BUTTON_RIGHT, false, 10, 10);
                break;
            case 4: mouse_ClearState(); break;
            case 5: core::PushButton(SDL_BUTTON_RIGHT, true, 10, 10); break;
            case 6: mouse_ClearState(); break;  // still held
            case 7: core::PushButton(SDL_BUTTON_RIGHT, false, 10, 10); break;
            case 8: engine_stop(); break;
        }
    }, 20);
    engine_start(0, 0);
    EXPECT_EQ(run.seen, (std::vector<std::string>{"1:", "2: escape", "3:", "4: right", "5:",
                                                  "6: right", "7: right", "8:"}));
}

// Without focus the game pauses by default; the game turns that off.
TEST_F(LoopTest, LosingFocusPausesUnlessTurnedOff) {
    for (const bool pauseOff : {false, true}) {
        run = RunLog{};
        kvx::ResetTimers();
        if (pauseOff) engine_disable(KVX_PAUSE_UNFOCUSED);
        timer_Add([] {
            if (++run.ticks == 1) {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = SDL_GetWindowID(kvx::Window());
                event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                SDL_PushEvent(&event);
            }
        }, 20);
        // Ends the run half a second after loading, from outside the engine's
        // timers, which stop while paused.
        static SDL_TimerID watchdog;
        engine_device(KVX_DEVICE_LOAD, [] {
            watchdog = SDL_AddTimer(
                500,
                [](Uint32, void*) -> Uint32 {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                    return 0;
                },
                nullptr);
        });
        engine_start(0, 0);
        SDL_RemoveTimer(watchdog);
        if (pauseOff) {
            // Half a second of 20 ms ticks; a busy machine may lose a few, never add any.
            EXPECT_GE(run.ticks, 18);
            EXPECT_LE(run.ticks, 26);
        } else {
            EXPECT_EQ(run.ticks, 1);
        }
    }
}

}  // namespace

namespace {

// A host that owns the loop (a browser's animation frames) drives the same
// pass: every pass draws once and returns at once, the timers keep their
// schedule on the real clock, and engine_stop ends the run after the call
// that asked for it.
TEST_F(LoopTest, CallerPacedPassesDrawEveryTimeAndNeverSleep) {
    run = RunLog{};
    engine_device(KVX_DEVICE_LOAD, Load);
    engine_device(KVX_DEVICE_DRAW, Draw);
    timer_Add(Tick, 20);
    timer_Add(engine_stop, 500);
    ASSERT_TRUE(kvx::BeginRun());
    EXPECT_EQ(run.loads, 1);
    const uint64_t sleepsBefore = kvx::LoopSleeps();
    int passes = 0;
    while (kvx::LoopPass(kvx::Pacing::Caller)) {
        ++passes;
        SDL_Delay(5);  // the host's own wait for its next display frame
    }
    kvx::EndRun();
    EXPECT_EQ(run.draws, passes);
    EXPECT_GE(run.ticks, 20);
    EXPECT_LE(run.ticks, 25);
    // The host waits between passes; the engine itself never does.
    EXPECT_EQ(kvx::LoopSleeps(), sleepsBefore);
    EXPECT_GT(passes, 0);
    EXPECT_EQ(kvx::Window(), nullptr);
}

}  // namespace
