// draw.h: the engine's one draw point. Sprites, glyphs and rectangles all
// become DrawCommands here, and a trace hook (for measuring tools, never
// for the game) sees each one as it is drawn.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "draw_command.h"
#include "korvex.h"

namespace kvx {

// Draws one command into the engine's picture.
void Draw(const DrawCommand& command);

// The trace hook: called with every command Draw receives, before it is
// drawn; null (the default) for none.
using DrawTrace = void (*)(const DrawCommand& command, void* user);
void SetDrawTrace(DrawTrace trace, void* user);

// Draws the part src of the whole picture into dst (screen pixels), tinted by
// colour (0xRRGGBB, 0xFFFFFF leaves it as it is), with alpha 1..255, blended.
// Used for text glyphs.
void DrawRegion(kvx_texture* texture, const SDL_Rect& src, const SDL_FRect& dst, int alpha,
                uint32_t colour);

// Draws frame (1..count; 0 means the whole picture) of texture into dst,
// rotated angle degrees clockwise about dst's centre, mirrored when asked.
void DrawSpriteFrame(kvx_texture* texture, int frame, const SDL_FRect& dst, float angle, int alpha,
                     bool mirror);

}  // namespace kvx
