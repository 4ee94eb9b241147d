// png_io.h: PNG images for the tests, in memory and in files, written and read
// with libpng independently of the art generator's and the engine's own code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testio {

// A decoded image: 8-bit RGBA, rows top to bottom.
struct TestImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;

    const uint8_t* At(int x, int y) const { return &Rgba[(size_t(y) * size_t(Width) + size_t(x)) * 4]; }
};

// An 8-bit RGBA PNG of straight pixels, four bytes each, rows top to bottom.
// Empty when the pixels do not match the size.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);

// An 8-bit RGB PNG, three bytes a pixel, with zlib's compression level
// (1 fastest, 9 smallest). Empty when the pixels do not match the size.
std::vector<uint8_t> EncodeRgbPng(int width, int height, std::span<const uint8_t> rgb, int compression = 6);

// A PNG of one colour (0xRRGGBBAA), for packs and textures built by hand.
std::vector<uint8_t> SolidPng(int width, int height, uint32_t rgba);

// A well-formed PNG whose header claims width x height (8-bit RGBA) while its
// image data holds only the given rows (each a filter byte, then the pixels),
// so that a reader gets as far as the size and no further.
std::vector<uint8_t> PngClaimingSize(uint32_t width, uint32_t height, std::span<const uint8_t> rows);

// Decodes any PNG (grey, palette, 16-bit, interlaced) into RGBA, opaque where
// it has no alpha. Pictures over 16384 pixels a side are refused. False (and a message) when libpng refuses it.
bool DecodePng(std::span<const uint8_t> bytes, TestImage& image, std::string& error);

// The whole contents of a file; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// The whole contents of a file. False when it cannot be opened.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// Writes a whole file. False when it cannot be written.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);

} // namespace testio
