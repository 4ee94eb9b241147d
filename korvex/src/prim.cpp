// prim.cpp: plain rectangles, filled or outlined, blended over the picture.
#include "engine_internal.h"
#include "korvex.h"

extern "C" void prim_Rect(float x, float y, float w, float h, uint32_t colour, int32_t alpha,
                          uint32_t flags) {
    SDL_Renderer* renderer = kvx::Renderer();
    if (renderer == nullptr || alpha <= 0 || !(w > 0) || !(h > 0)) return;
    if (alpha > 255) alpha = 255;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                           static_cast<Uint8>(alpha));
    if ((flags & KVX_RECT_FILL) || w <= 2 || h <= 2) {
        SDL_FRect whole{x, y, w, h};
        SDL_RenderFillRectF(renderer, &whole);
        return;
    }
    // Four strips inside the bounds that do not overlap, so a half-transparent
    // outline is not darker at its corners.
    const SDL_FRect edges[4] = {
        {x, y, w, 1},                  // top
        {x, y + h - 1, w, 1},          // bottom
        {x, y + 1, 1, h - 2},          // left
        {x + w - 1, y + 1, 1, h - 2},  // right
    };
    SDL_RenderFillRectsF(renderer, edges, 4);
}
