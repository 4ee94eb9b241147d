// core_support.h: what the engine core tests share: a headless video driver,
// an engine reset between tests, and SDL input events pushed into the queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_internal.h"
#include "korvex.h"

namespace core {

// Every engine setting and record a test may have changed, back to the start:
// no timers, widgets, procedures or input; a 1024 x 768 screen. Selects SDL's
// offscreen video driver, so that windows open without a display.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same with the window and renderer open (kvx::OpenWindow).
class WindowTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resizes the window and lets the engine see the resize.
    void ResizeWindow(int w, int h);
};

// Input as SDL delivers it, in window coordinates, for the engine's window.
void PushMotion(int x, int y);
void PushButton(uint8_t sdlButton, bool down, int x, int y);
void PushKey(SDL_Keycode key, SDL_Scancode scancode, uint16_t mod = KMOD_NONE);
// Left button down and up at one place.
void PushClick(int x, int y);

// A texture of solid frames side by side, frame i (from 1) of colour
// colours[i - 1] (0xRRGGBB), each frameW x frameH, cut with tex_SetFrameSize.
kvx_texture* SolidFrames(const std::vector<uint32_t>& colours, int frameW, int frameH);

// 0xRRGGBB of the window's pixel at x, y as last presented.
uint32_t WindowPixel(int x, int y);

}  // namespace core
