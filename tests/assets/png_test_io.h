// png_test_io.h: PNG decoding (libpng) and small images for the asset tests,
// independent of the generator's own encoder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A decoded image: 8-bit RGBA, rows top to bottom.
struct TestImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;

    const uint8_t* At(int x, int y) const { return &Rgba[(size_t(y) * size_t(Width) + size_t(x)) * 4]; }
};

// Decodes any PNG into RGBA. False (and a message) when libpng refuses it.
bool DecodePng(std::span<const uint8_t> bytes, TestImage& image, std::string& error);

// A small RGBA PNG of one colour, for packs built by hand: TinyPng's bytes.
std::vector<uint8_t> EncodeTestPng(int width, int height, uint32_t rgba);

// The whole contents of a file; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
