// asset_pack.h: textures from the game's pack file and the game's font.
#pragma once

#include <cstdint>

#include "korvex.h"

constexpr const char* PackPath = "data/data.pak";
constexpr const char* FontFileName = "engine.pak";

// Entry n (from 1) of the pack as an engine texture. Reads the whole pack
// afresh and walks the lengths from the first entry. A missing or damaged
// pack, or an entry past its end, stops the game with a message naming the file.
kvx_texture* LoadPackTexture(int32_t n);

// Entry n as LoadPackTexture gives it, then cut into frames of width x height.
kvx_texture* LoadPackFrames(int32_t n, int32_t width, int32_t height);

// Fills MainFont from DataPath + "engine.pak" and puts pack entry 1 in as its
// first glyph page. A page smaller than the font's glyph boxes stops the game
// with a message giving both sizes.
void LoadMainFont();
