// core_stand_in.cpp: the renderer and screen accessors of the engine's core,
// for as long as the core itself is not there. Dropped by CMakeLists.txt once
// korvex/src/core.cpp exists.
#include "engine_internal.h"

namespace kvx {
namespace {
SDL_Renderer* gRenderer = nullptr;
}

int ScreenWidth() { return 1024; }
int ScreenHeight() { return 768; }
SDL_Renderer* Renderer() { return gRenderer; }
void UseRenderer(SDL_Renderer* renderer) { gRenderer = renderer; }

PointerState& Pointer() {
    static PointerState pointer;
    return pointer;
}

}  // namespace kvx
