// linked_engine.h: the real engine linked into this program: the game's
// procedure variables bound straight to its procedures (one copy of the
// engine, no library loaded), and its window opened without a display.
#pragma once

#include <SDL.h>

// Points every procedure variable of eng:: at the engine procedure of the same name.
void BindLinkedEngine();

// What RunGame tells the engine before engine_start, apart from the timers and
// the load and draw procedures: play on without focus, the caption, the
// pointer, a 1024 x 768 screen with vsync.
void ApplyGameWindowSettings();

// Asks SDL for its software renderer with draw batching on, as the engine
// picks it where there is no display (render driver, batching and the hidden
// GL framebuffer off, through SDL's hints).
void AskForSoftwareRenderer();

// Opens the engine's window as engine_start does, headless: SDL's offscreen
// video driver unless SDL_VIDEODRIVER names one, with the software renderer.
// The engine logs the reason when it fails.
bool OpenHeadlessWindow();
void CloseHeadlessWindow();

// The renderer's name ("software", "opengl") and the video driver's, for reports.
const char* RendererName();
const char* VideoDriverName();
