// linked_engine.cpp: the game's procedure variables bound to the engine linked
// into this program, and its headless window.
#include "linked_engine.h"

#include <cstdlib>

#include "core/engine/binding.h"
#include "engine_internal.h"
#include "korvex.h"

void BindLinkedEngine() {
#define BENCH_BIND(ret, name, params) eng::name = &::name;
    KVX_PROCS(BENCH_BIND)
#undef BENCH_BIND
}

void ApplyGameWindowSettings() {
    eng::engine_disable(KVX_PAUSE_UNFOCUSED);
    eng::wnd_SetCaption("Valdrin");
    eng::wnd_ShowCursor(1);
    eng::scr_SetOptions(1024, 768, 1, 0, 0);
}

void AskForSoftwareRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool OpenHeadlessWindow() {
    // Only when nobody chose a driver: a run under Xvfb may ask for x11.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AskForSoftwareRenderer();
    ApplyGameWindowSettings();
    return kvx::OpenWindow();
}

void CloseHeadlessWindow() { kvx::CloseWindow(); }

const char* RendererName() {
    SDL_RendererInfo info;
    if (kvx::Renderer() == nullptr || SDL_GetRendererInfo(kvx::Renderer(), &info) != 0) {
        return "none";
    }
    return info.name;
}

const char* VideoDriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "none";
}
