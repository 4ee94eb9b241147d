// canvas.h: the engine's own picture of the logical screen. Every draw of a
// frame lands here; the window is handed the finished picture once a frame
// (present.cpp), so each frame is scaled once, whatever the window's size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kvx {

// Pixels are 0xAARRGGBB words (SDL_PIXELFORMAT_ARGB8888), stride words from
// row to row; the picture itself is always opaque.
struct Canvas {
    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t* pixels = nullptr;
};

// The picture, sized to the logical screen (black when it is first made or
// resized). Between frames it is the engine's own memory; during a frame it
// may be the memory of the texture the window is handed (DrawInto), so that
// the finished picture needs no copying before it is shown.
const Canvas& TheCanvas();
void ResizeCanvas(int width, int height);
// Draws into pixels (stride words from row to row, the canvas's size) until
// DrawIntoOwn; their content before the frame does not matter.
void DrawInto(uint32_t* pixels, int stride);
void DrawIntoOwn();
// Fills the whole picture with one colour (0xRRGGBB).
void ClearCanvas(uint32_t colour);

// A picture ready to put on the canvas: premultiplied alpha (colour parts
// never above alpha), stride pixels from row to row. opaque: every pixel has
// alpha 255, so it is copied rather than blended.
struct Pixmap {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = false;
};

// Puts pixmap over the canvas with its top left corner at x, y, clipped to
// the canvas: each pixel d becomes s + d * (255 - alpha of s) / 255.
void PutPixmap(const Pixmap& pixmap, int x, int y);

// Fills rect (clipped) with colour (0xRRGGBB) at alpha (1..255).
void FillCanvas(const SDL_Rect& rect, uint32_t colour, int alpha);

// A frame starts as if the picture were cleared black, but the clear is
// put off: a part of the picture that a draw covers with opaque pixels first
// is never cleared, and what no draw covered is cleared at the frame's end.
// The frame's picture is the same as with a full clear first.
void BeginCanvasFrame();
void EndCanvasFrame();

}  // namespace kvx
