// draw.h: the engine's one draw point. Sprites, glyphs and rectangles all
// become DrawCommands here, and a trace hook (for measuring tools, never
// for the game) sees each one as it is drawn.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "korvex.h"

namespace kvx {

// One draw on the logical screen.
struct DrawCommand {
    // The picture drawn; null for a filled rectangle.
    kvx_texture* texture = nullptr;
    // The part of the texture's picture drawn (pictures only).
    SDL_Rect source{0, 0, 0, 0};
    // Where it goes, in logical pixels as the game gave it. Like SDL's own
    // renderer, the engine cuts each of the four down to whole pixels.
    SDL_FRect target{0, 0, 0, 0};
    // Degrees clockwise about the target's centre; mirror flips the picture
    // left to right first (pictures only).
    float angle = 0;
    bool mirror = false;
    // 1..255.
    int alpha = 255;
    // 0xRRGGBB: the tint of a picture (0xFFFFFF leaves it as it is) or the
    // colour of a rectangle.
    uint32_t colour = 0xFFFFFF;
};

// Draws one command into the engine's picture.
void Draw(const DrawCommand& command);

// The trace hook: called with every command Draw receives, before it is
// drawn; null (the default) for none.
using DrawTrace = void (*)(const DrawCommand& command, void* user);
void SetDrawTrace(DrawTrace trace, void* user);

}  // namespace kvx
