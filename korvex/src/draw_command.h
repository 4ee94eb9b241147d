// draw_command.h: one draw on the logical screen, as the engine's draw point
// receives it and its trace hook sees it.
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

}  // namespace kvx
