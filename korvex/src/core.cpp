// core.cpp: the window, the renderer and the loop that runs the game's load,
// draw and timer procedures; the pointer mapped to the logical screen.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>

#include "engine_internal.h"
#include "korvex.h"
#include "pause_sign.h"
#include "present.h"
#include "renderer_choice.h"
#include "texture.h"

namespace kvx {
namespace {

constexpr int DefaultWidth = 1024;
constexpr int DefaultHeight = 768;
constexpr int UnknownRefreshRate = 60;
constexpr uint64_t MicrosPerSecond = 1000000;
// Room left for the title bar and borders when the first window must shrink.
constexpr int DecorationWidth = 16;
constexpr int DecorationHeight = 48;
// The smallest window a player can drag it to: below it the picture's text
// cannot be read any more.
constexpr int MinimumWindowWidth = 320;
constexpr int MinimumWindowHeight = 240;
// Sleep between looks at the focus while play is paused.
constexpr Uint32 PausedSleepMs = 10;
// While the game is paused the picture is drawn again only when the window
// needs it, and at the latest after this long.
constexpr uint64_t PausedRepaintMicros = 500000;

struct CoreState {
    kvx_proc load = nullptr;
    kvx_proc draw = nullptr;
    std::string caption;
    bool showCursor = true;
    int logicalWidth = DefaultWidth, logicalHeight = DefaultHeight;
    bool vsync = false;
    bool startFullScreen = false;
    bool pauseUnfocused = true;

    SDL_Window* window = nullptr;
    SDL_Renderer* ownRenderer = nullptr;  // made by OpenWindow
    SDL_Renderer* renderer = nullptr;     // the one drawn into
    bool running = false;
    bool stop = false;
    bool releaseLogged = false;  // the log's first line, once per run of the program
    bool focused = true;  // until the window manager says otherwise
    uint64_t framePeriod = MicrosPerSecond / UnknownRefreshRate;
    uint64_t nextFrame = 0;  // when the engine paces the loop: the next frame's time
    std::deque<uint64_t> frameTimes;  // presents within the last second
    bool paused = false;   // the engine's pause (P or Pause)
    uint64_t pausedSince = 0;
    int pausedFps = 0;     // the frame rate shown while paused
    bool repaint = false;  // the window needs the picture again
    uint64_t sleeps = 0;   // waits the loop has made (tests tell the two pacings apart)
};

CoreState& State() {
    static CoreState state;
    return state;
}

// The video driver named by SDL_VIDEODRIVER (environment or hint); null when
// SDL is left to choose.
const char* AskedVideoDriver() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && asked[0] != '\0' ? asked : nullptr;
}

// Starts SDL's video. Left to itself SDL falls back to a driver without a
// window when no display answers, and the game would run unseen; the
// windowless drivers are used only when SDL_VIDEODRIVER names them.
bool StartVideo() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (AskedVideoDriver() == nullptr && (x11 == nullptr || x11[0] == '\0') &&
        (wayland == nullptr || wayland[0] == '\0')) {
        Log("no display: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER names a "
            "video driver, offscreen runs without a window)");
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log("cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    if (AskedVideoDriver() == nullptr && WindowlessVideoDriver()) {
        Log("no display: no video driver could reach a display, SDL fell back to %s",
            SDL_GetCurrentVideoDriver());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

uint64_t FramePeriod(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    int rate = UnknownRefreshRate;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    return MicrosPerSecond / static_cast<uint64_t>(rate);
}

void ToggleFullScreen() {
    auto& g = State();
    if (g.window == nullptr) return;
    const bool full = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(g.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log("cannot switch full screen: %s", SDL_GetError());
    }
}

// Moves the pointer to a window position; off the picture it is (-1, -1).
void MovePointer(int windowX, int windowY) {
    auto& g = State();
    auto& p = Pointer();
    int w = 0, h = 0;
    if (g.window != nullptr) SDL_GetWindowSize(g.window, &w, &h);
    const Letterbox box = FitPicture(w, h, g.logicalWidth, g.logicalHeight);
    float x = -1, y = -1;
    if (!WindowToLogical(box, static_cast<float>(windowX), static_cast<float>(windowY),
                         g.logicalWidth, g.logicalHeight, &x, &y)) {
        x = y = -1;
    }
    p.x = x;
    p.y = y;
}

int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return KVX_MOUSE_LEFT;
        case SDL_BUTTON_MIDDLE: return KVX_MOUSE_MIDDLE;
        case SDL_BUTTON_RIGHT: return KVX_MOUSE_RIGHT;
        default: return -1;
    }
}

void HandleButton(const SDL_MouseButtonEvent& e) {
    const int button = GameButton(e.button);
    if (button < 0) return;
    MovePointer(e.x, e.y);
    auto& p = Pointer();
    const bool onPicture = p.x >= 0;
    if (e.state == SDL_PRESSED) {
        if (!onPicture) return;  // clicks on the bars are ignored
        NoteMouseButton(button, true);
        if (button == KVX_MOUSE_LEFT) {
            p.leftHeld = true;
            p.leftPressed = true;
            p.pressX = p.x;
            p.pressY = p.y;
        }
    } else {
        NoteMouseButton(button, false);
        if (button == KVX_MOUSE_LEFT && p.leftHeld) {
            p.leftHeld = false;
            p.leftReleased = true;
            p.releaseX = p.x;
            p.releaseY = p.y;
        }
    }
}

void HandleKey(const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if ((enter && (e.keysym.mod & KMOD_ALT) != 0) || key == SDLK_F11) {
        if (e.repeat == 0) ToggleFullScreen();
        return;
    }
    if (key == SDLK_p || key == SDLK_PAUSE) {
        if (e.repeat == 0) TogglePause(NowMicros());
        return;
    }
    if (e.keysym.scancode == SDL_SCANCODE_ESCAPE) {
        // The game reads Escape in its timers, which stand still while paused:
        // the engine ends the loop itself, as the game would.
        if (State().paused) {
            State().stop = true;
        } else {
            NoteKeyPress(KVX_KEY_ESCAPE);
        }
    }
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    auto& g = State();
    if (g.window == nullptr || e.windowID != SDL_GetWindowID(g.window)) return;
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: g.stop = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: g.focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: g.focused = false; break;
        case SDL_WINDOWEVENT_LEAVE:
            if (!g.paused) Pointer().x = Pointer().y = -1;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: g.repaint = true; break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: g.framePeriod = FramePeriod(g.window); break;
        default: break;
    }
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: State().stop = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        case SDL_KEYDOWN: HandleKey(e.key); break;
        // While paused the mouse is not seen: the widgets' pointer-over
        // pictures stay as they were.
        case SDL_MOUSEMOTION:
            if (!State().paused) MovePointer(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!State().paused) HandleButton(e.button);
            break;
        default: break;
    }
}

bool Minimised() {
    auto& g = State();
    return g.window != nullptr &&
           (SDL_GetWindowFlags(g.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void PausedSleep() {
    ++State().sleeps;
    SDL_Delay(PausedSleepMs);
}

void SleepUntil(uint64_t wake) {
    const uint64_t now = NowMicros();
    if (wake <= now) return;
    ++State().sleeps;
    // Whole milliseconds, at least one: never spin waiting for the rest.
    const uint64_t ms = std::max<uint64_t>(1, (wake - now) / 1000);
    SDL_Delay(static_cast<Uint32>(std::min<uint64_t>(ms, 1000)));
}

}  // namespace

uint64_t LoopSleeps() { return State().sleeps; }
int ScreenWidth() { return State().logicalWidth; }
int ScreenHeight() { return State().logicalHeight; }
SDL_Renderer* Renderer() { return State().renderer; }
void UseRenderer(SDL_Renderer* renderer) { State().renderer = renderer; }
SDL_Window* Window() { return State().window; }
bool StopRequested() { return State().stop; }

SDL_Point FirstWindowSize(int logicalWidth, int logicalHeight, int usableWidth,
                          int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0 ||
        (logicalWidth <= usableWidth && logicalHeight <= usableHeight)) {
        return {logicalWidth, logicalHeight};
    }
    const int roomW = std::max(1, usableWidth - DecorationWidth);
    const int roomH = std::max(1, usableHeight - DecorationHeight);
    const float scale = std::min(static_cast<float>(roomW) / logicalWidth,
                                 static_cast<float>(roomH) / logicalHeight);
    return {std::max(1, static_cast<int>(logicalWidth * scale)),
            std::max(1, static_cast<int>(logicalHeight * scale))};
}

bool OpenWindow() {
    auto& g = State();
    if (g.window != nullptr) return true;
    // The first click on an inactive window is a click in the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!StartVideo()) return false;
    const bool software = ChooseSoftwareRenderer();

    SDL_Rect usable{0, 0, 0, 0};
#ifndef __EMSCRIPTEN__
    // In a browser the display is the page's window: the page scales the
    // picture itself, so the canvas keeps the game's own size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
#endif
    const SDL_Point size = FirstWindowSize(g.logicalWidth, g.logicalHeight, usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (g.startFullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g.window = SDL_CreateWindow(g.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.x, size.y, flags);
    if (g.window == nullptr) {
        Log("cannot open the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(g.window, std::min(MinimumWindowWidth, size.x),
                             std::min(MinimumWindowHeight, size.y));

    const Uint32 vsync = g.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    g.ownRenderer = SDL_CreateRenderer(
        g.window, -1, (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | vsync);
    if (g.ownRenderer == nullptr && !software) {
        Log("no accelerated renderer (%s), drawing in software", SDL_GetError());
        UseSoftwareRendererHints();
        g.ownRenderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE | vsync);
    }
    if (g.ownRenderer == nullptr) {
        Log("cannot create a renderer: %s", SDL_GetError());
        SDL_DestroyWindow(g.window);
        g.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g.renderer = g.ownRenderer;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(g.ownRenderer, &info);
    Log("window %d x %d on %s, renderer %s", size.x, size.y, SDL_GetCurrentVideoDriver(),
        info.name);

    SDL_ShowCursor(g.showCursor ? SDL_ENABLE : SDL_DISABLE);
    g.framePeriod = FramePeriod(g.window);
    g.focused = true;
    g.paused = false;
    g.repaint = false;
    g.frameTimes.clear();
    Pointer() = PointerState{};
    return true;
}

void CloseWindow() {
    auto& g = State();
    if (g.window == nullptr) return;
    // Textures keep their pictures and are made again for the next renderer.
    if (g.renderer == g.ownRenderer) {
        ReleaseDeviceTextures();
        g.renderer = nullptr;
    }
    SDL_DestroyRenderer(g.ownRenderer);
    g.ownRenderer = nullptr;
    SDL_DestroyWindow(g.window);
    g.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HandlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void RenderFrame() {
    auto& g = State();
    if (g.renderer == nullptr) return;
    BeginPicture();
    if (g.draw != nullptr) g.draw();
    if (g.paused) DrawPauseSign();
    PresentPicture();
    // Paused frames do not count: the rate shown stays the one before.
    if (g.paused) return;

    const uint64_t now = NowMicros();
    g.frameTimes.push_back(now);
    while (!g.frameTimes.empty() && g.frameTimes.front() + MicrosPerSecond <= now) {
        g.frameTimes.pop_front();
    }
}

void EndRun() {
    auto& g = State();
    g.running = false;
    g.stop = false;
    CloseWindow();
}

bool BeginRun() {
    auto& g = State();
    if (g.running) {
        Log("engine_start: the engine is already running");
        return false;
    }
    g.stop = false;
    if (!g.releaseLogged) {
        g.releaseLogged = true;
        LogRelease();
    }
    if (!OpenWindow()) return false;
    g.running = true;
    if (g.load != nullptr) g.load();
    if (g.stop) {
        EndRun();
        return false;
    }
    // Loading may take a while: the timers' schedules and the frame pace
    // start afterwards.
    const uint64_t now = NowMicros();
    StartTimers(now);
    g.nextFrame = now;
    return true;
}

// Events, due timers, then the frame when its time has come. Paced by the
// engine, the pass then sleeps until the next timer or frame is due; vsync
// does not block on every driver, so frames are paced here too, at the
// display's rate.
bool LoopPass(Pacing pacing) {
    auto& g = State();
    HandlePendingEvents();
    if (g.stop) return false;
    if (g.paused) {
        const uint64_t now = NowMicros();
        if (g.repaint || now >= g.nextFrame) {
            if (!Minimised()) RenderFrame();
            g.repaint = false;
            g.nextFrame = now + PausedRepaintMicros;
        }
        if (pacing == Pacing::Engine) PausedSleep();
        return !g.stop;
    }
    if (g.pauseUnfocused && !g.focused) {
        if (pacing == Pacing::Engine) PausedSleep();
        g.nextFrame = NowMicros();
        return true;
    }
    RunTimers(NowMicros());
    if (g.stop) return false;
    if (pacing == Pacing::Caller) {
        if (!Minimised()) RenderFrame();
        return !g.stop;
    }
    if (NowMicros() >= g.nextFrame) {
        if (!Minimised()) RenderFrame();
        g.nextFrame += g.framePeriod;
        // Far behind (a slow frame, a stall): start the pace afresh rather
        // than drawing a burst of frames.
        g.nextFrame = std::max(g.nextFrame, NowMicros());
    }
    SleepUntil(std::min(g.nextFrame, NextTimerDue()));
    return !g.stop;
}

void ResetCoreSettings() {
    CloseWindow();
    State() = CoreState{};
}

bool Paused() { return State().paused; }

void TogglePause(uint64_t now) {
    auto& g = State();
    if (g.window == nullptr) return;
    if (!g.paused) {
        g.pausedFps = FramesPerSecond();
        g.paused = true;
        g.pausedSince = now;
        g.repaint = true;
        return;
    }
    // Going on: the timers and the frame rate's record pick up where they
    // stood, as if the paused time had not passed.
    const uint64_t pausedFor = now - g.pausedSince;
    g.paused = false;
    DelayTimers(pausedFor);
    for (uint64_t& shown : g.frameTimes) shown += pausedFor;
    g.nextFrame = now;
}

int FramesPerSecond() {
    auto& g = State();
    if (g.paused) return g.pausedFps;
    const uint64_t now = NowMicros();
    while (!g.frameTimes.empty() && g.frameTimes.front() + MicrosPerSecond <= now) {
        g.frameTimes.pop_front();
    }
    return static_cast<int>(g.frameTimes.size());
}

}  // namespace kvx

extern "C" void engine_device(int32_t kind, kvx_proc proc) {
    auto& g = kvx::State();
    switch (kind) {
        case KVX_DEVICE_LOAD: g.load = proc; break;
        case KVX_DEVICE_DRAW: g.draw = proc; break;
        default: kvx::Log("engine_device: unknown kind %d", kind); break;
    }
}

#ifdef __EMSCRIPTEN__
namespace {
// One pass of the loop per display frame, called by the browser. Once the
// game stops, the engine closes and the loop is cancelled; the program then
// ends with the status the game returned from main.
void BrowserPass() {
    if (kvx::LoopPass(kvx::Pacing::Caller)) return;
    emscripten_cancel_main_loop();
    kvx::EndRun();
}
}  // namespace
#endif

extern "C" void engine_start(int32_t /*parent*/, int32_t /*flags*/) {
    if (!kvx::BeginRun()) return;
#ifdef __EMSCRIPTEN__
    // In a browser the page owns the loop: the browser calls the pass from
    // now on, and this returns at once.
    emscripten_set_main_loop(BrowserPass, 0, 0);
#else
    while (kvx::LoopPass(kvx::Pacing::Engine)) {
    }
    kvx::EndRun();
#endif
}

extern "C" void engine_stop(void) {
    auto& g = kvx::State();
    if (g.running) g.stop = true;
}

extern "C" void engine_disable(uint32_t options) {
    if (options & KVX_PAUSE_UNFOCUSED) kvx::State().pauseUnfocused = false;
}

extern "C" int32_t engine_output(int32_t query) {
    return query == KVX_OUTPUT_FPS ? kvx::FramesPerSecond() : 0;
}

extern "C" void wnd_SetCaption(const char* text) {
    auto& g = kvx::State();
    g.caption = text != nullptr ? text : "";
    if (g.window != nullptr) SDL_SetWindowTitle(g.window, g.caption.c_str());
}

extern "C" void wnd_ShowCursor(int32_t show) {
    auto& g = kvx::State();
    g.showCursor = show != 0;
    if (g.window != nullptr) SDL_ShowCursor(g.showCursor ? SDL_ENABLE : SDL_DISABLE);
}

extern "C" void scr_SetOptions(int32_t width, int32_t height, int32_t vsync, int32_t fullscreen,
                               int32_t /*reserved*/) {
    auto& g = kvx::State();
    if (width > 0 && height > 0) {
        g.logicalWidth = width;
        g.logicalHeight = height;
    } else {
        kvx::Log("scr_SetOptions: screen %d x %d ignored", width, height);
    }
    g.vsync = vsync != 0;
    g.startFullScreen = fullscreen != 0;
    if (g.window != nullptr) {
        if (g.ownRenderer != nullptr) SDL_RenderSetVSync(g.ownRenderer, g.vsync ? 1 : 0);
        const bool full = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) != 0;
        if (full != g.startFullScreen) kvx::ToggleFullScreen();
    }
}
