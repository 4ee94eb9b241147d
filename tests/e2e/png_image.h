// png_image.h: an RGB picture in memory, read from and written to PNG files.
// Used by the screenshot tool and the screenshot checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shot {

// 8-bit RGB, rows top to bottom, three bytes a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    size_t Offset(int x, int y) const { return (size_t(y) * size_t(width) + size_t(x)) * 3; }
    const uint8_t* At(int x, int y) const { return &rgb[Offset(x, y)]; }
    uint8_t* At(int x, int y) { return &rgb[Offset(x, y)]; }
};

// A picture of the given size filled with one colour (0xRRGGBB).
Image MakeImage(int width, int height, uint32_t colour);

// Reads any PNG (grey, palette, 16-bit, alpha) as RGB; alpha is dropped.
// False with a message in error when the file cannot be read.
bool ReadPng(const std::string& path, Image& image, std::string& error);

// Writes the picture as an 8-bit RGB PNG with zlib's compression level
// (1 fastest, 9 smallest). False with a message in error.
bool WritePng(const std::string& path, const Image& image, std::string& error,
              int compression = 6);

} // namespace shot
