// engine_internal.h: what the engine's own files share. Nothing here is exported.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "korvex.h"

namespace kvx {

// Logical screen size set by scr_SetOptions (1024 x 768 by default).
int ScreenWidth();
int ScreenHeight();

// The renderer that shows the engine's picture; null before engine_start opens
// the window. Owned by core.cpp.
SDL_Renderer* Renderer();
// Makes the engine show its picture through an existing renderer (tests that
// read pixels back).
void UseRenderer(SDL_Renderer* renderer);

// The log's first line: "korvex: Valdrin" and the release number, written
// when the engine first starts. Owned by log.cpp.
void LogRelease();

// One line on standard error, printf-style. Owned by log.cpp. On Windows the
// C++ runtime formats with mingw's own printf (%zu and %lld work), which the
// checks must know to judge the formats by the same rules.
#if defined(__MINGW32__)
#define KVX_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define KVX_PRINTF_FORMAT printf
#endif
void Log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(KVX_PRINTF_FORMAT, 1, 2)))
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

// ---- Window and loop (core.cpp) -------------------------------------------

// The open window; null outside engine_start (and outside OpenWindow in tests).
SDL_Window* Window();
// True once engine_stop has asked the running loop to end.
bool StopRequested();

// Where the logical screen lies in a window or output of a given size: the
// picture is scaled with its aspect kept and centred, with black bars on the
// two remaining sides.
struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // top left corner of the picture
};
Letterbox FitPicture(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);
// A window position mapped to logical pixels; false on the bars or off the picture.
bool WindowToLogical(const Letterbox& box, float windowX, float windowY, int logicalWidth,
                     int logicalHeight, float* logicalX, float* logicalY);
// Size of the first window: the logical size, or, when the usable part of the
// screen cannot hold it, the largest size of the same aspect that fits.
SDL_Point FirstWindowSize(int logicalWidth, int logicalHeight, int usableWidth, int usableHeight);

// Test hooks. They drive the same code as engine_start, one step at a time.
// OpenWindow creates the window and renderer as engine_start does (SDL's video
// driver taken from SDL_VIDEODRIVER; set it to "offscreen" or "dummy" to run
// headless); CloseWindow destroys them, releasing the picture's SDL texture
// first (ReleaseDeviceTextures). HandlePendingEvents feeds every queued
// SDL event through the loop's handler (pointer mapping, keys, buttons, the
// full screen keys, the close button). RenderFrame draws one frame into the
// engine's picture and shows it, exactly as the loop does.
bool OpenWindow();
void CloseWindow();
void HandlePendingEvents();
void RenderFrame();
// The loop of engine_start in three steps, so that a host which owns the
// loop (a browser calls back once per display frame) runs the same pass.
// BeginRun opens the window, calls the load procedure and starts the timers'
// schedules; false when the loop must not run (already running, no window,
// engine_stop during loading), with everything already closed again.
// LoopPass handles the events, makes the due timer calls and draws the frame
// when its time has come; false once the loop is to end, and then EndRun
// closes the window. Paced by the engine, a pass draws at the display's rate
// and sleeps until the next timer or frame is due; paced by the caller, it
// draws every time and never sleeps.
enum class Pacing { Engine, Caller };
bool BeginRun();
bool LoopPass(Pacing pacing);
// How many times the loop has waited for a timer or a frame (tests).
uint64_t LoopSleeps();
void EndRun();
// Back to the settings before any engine call: no load or draw procedure, no
// caption, a 1024 x 768 screen, pause when unfocused on (tests only).
void ResetCoreSettings();
// Frames presented over the last second (engine_output 700).
int FramesPerSecond();
// The engine's pause (P or the Pause key): the timers and the game stand
// still, the last frame stays with "PAUSED" over it. TogglePause pauses or
// goes on at the loop's clock now.
bool Paused();
void TogglePause(uint64_t now);

// ---- Input (input.cpp) ------------------------------------------------------

// Fed by the loop's event handler: a game key went down (KVX_KEY_ESCAPE ...),
// a mouse button (KVX_MOUSE_LEFT ...) went down or up.
void NoteKeyPress(int key);
void NoteMouseButton(int button, bool down);
// Forgets keys, buttons and the pointer.
void ResetInput();

// ---- Timers (timers.cpp) ----------------------------------------------------

// The loop's clock in microseconds.
uint64_t NowMicros();
// Starts the schedule of every timer not yet started: its first call is due
// one Interval from now. engine_start calls it once loading is done.
void StartTimers(uint64_t now);
// Calls every timer that is due at now, one call at a time in due-time order,
// and stops early when engine_stop is asked for. Timers added since the last
// pass, or switched on again (Active back to 1), start here, one Interval from now.
void RunTimers(uint64_t now);
// The earliest due time among the active timers; UINT64_MAX when there is none.
uint64_t NextTimerDue();
// Moves every started timer's schedule later by the time the game stood
// still (the engine's pause), so that each call keeps the time it had left.
void DelayTimers(uint64_t by);
// Forgets every timer (tests only: the game's timers are never freed).
void ResetTimers();

// ---- Widgets (gui.cpp) -------------------------------------------------------

// Forgets every widget and the press in progress (tests only).
void ResetWidgets();

}  // namespace kvx
