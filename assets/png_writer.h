// png_writer.h: PNG files in memory from drawn pictures.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <vector>

namespace art {

// A PNG (8-bit RGBA) of straight, non-premultiplied pixels, four bytes each,
// rows top to bottom.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

// A PNG of a cairo image surface (ARGB32). The engine keys out pure magenta
// (0xFF00FF), so any pixel that comes out exactly that colour is moved one
// step off it rather than turning into a hole.
std::vector<uint8_t> EncodePng(cairo_surface_t* surface);

} // namespace art
