// engine_internal.h: what the engine's own files share. Nothing here is exported.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kvx {

// Logical screen size set by scr_SetOptions (1024 x 768 by default).
int ScreenWidth();
int ScreenHeight();

// The renderer that draws the frame; null before engine_start opens the window.
// Owned by core.cpp.
SDL_Renderer* Renderer();
// Makes the engine draw into an existing renderer (tests that read pixels back).
void UseRenderer(SDL_Renderer* renderer);

// One line on standard error, printf-style. Owned by log.cpp.
void Log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Pointer state in logical screen pixels, fed by the event loop in core.cpp and
// read by gui.cpp. x, y are negative while the pointer is outside the picture
// (off the window, or on the letterbox bars).
struct PointerState {
    float x = -1, y = -1;
    bool leftHeld = false;
    bool leftPressed = false;   // pressed since the last gui_Calc
    bool leftReleased = false;  // released since the last gui_Calc
    float pressX = -1, pressY = -1;   // where the last press happened
    float releaseX = -1, releaseY = -1;
};
PointerState& Pointer();

// Texture details the widgets need (texture.cpp owns kvx_texture).
int TextureFrameCount(const kvx_texture* texture);

}  // namespace kvx
