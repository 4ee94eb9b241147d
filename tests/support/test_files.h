// test_files.h: the game tests' small PNG images and packs as byte strings,
// made and walked by the tests' PNG and pack library (png_io.h, pack_io.h),
// apart from the game's and the pack tool's code so that a test checks them
// rather than repeats them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A valid PNG of width x height pixels, every pixel the colour rgba (0xRRGGBBAA).
std::string TinyPng(int width, int height, uint32_t rgba);

// A pack of these entries: each one a 4-byte little-endian length, then its bytes.
std::string PackOf(const std::vector<std::string>& entries);

// The entries of a pack, walking its lengths from the first. When the pack
// ends inside an entry or after a partial length, fault (if given) says so and
// the entries before are returned.
std::vector<std::string> EntriesOf(const std::string& pack, std::string* fault = nullptr);

// The whole contents of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
