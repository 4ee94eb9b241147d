// prim.cpp: plain rectangles, filled or outlined, blended over the picture.
#include "draw.h"
#include "korvex.h"

namespace {

void FillRect(float x, float y, float w, float h, uint32_t colour, int32_t alpha) {
    kvx::DrawCommand command;
    command.target = SDL_FRect{x, y, w, h};
    command.colour = colour & 0xFFFFFF;
    command.alpha = alpha;
    kvx::Draw(command);
}

}  // namespace

extern "C" void prim_Rect(float x, float y, float w, float h, uint32_t colour, int32_t alpha,
                          uint32_t flags) {
    if (alpha <= 0 || !(w > 0) || !(h > 0)) return;
    if (alpha > 255) alpha = 255;
    if ((flags & KVX_RECT_FILL) || w <= 2 || h <= 2) {
        FillRect(x, y, w, h, colour, alpha);
        return;
    }
    // Four strips inside the bounds that do not overlap, so a half-transparent
    // outline is not darker at its corners.
    FillRect(x, y, w, 1, colour, alpha);              // top
    FillRect(x, y + h - 1, w, 1, colour, alpha);      // bottom
    FillRect(x, y + 1, 1, h - 2, colour, alpha);      // left
    FillRect(x + w - 1, y + 1, 1, h - 2, colour, alpha);  // right
}
